/*
 * Sorts newly added components into per-hook lists by tick order. Add only queues a component;
 * Merge appends the queue to the lists that want it and then restores their order. A list being
 * walked therefore stays unchanged until the next Merge or DropDead.
 */
#include "platform/TickLists.h"

#include <algorithm>

#include "platform/Component.h"

namespace {
bool Earlier(const Component* a, const Component* b) { return a->tickOrder() < b->tickOrder(); }
}  // namespace

TickLists::TickLists() {
  for (auto* v : {&incoming_, &fixed_, &update_, &gui_, &unstarted_}) v->reserve(256);
}

bool TickLists::Matches(const Component& c, const TypeInfo* type) { return c.type()->IsA(type); }

void TickLists::Insert(std::vector<Component*>& list, size_t firstNew) {
  // New objects come last, so the new entries almost always just follow; a component added to an older
  // object is merged into its place.
  const auto mid = list.begin() + std::ptrdiff_t(firstNew);
  // With orders 1, 5, 9 and new entries 4, 12, the 4 belongs before the 9, so the halves are
  // merged; with 10, 12 nothing moves.
  if (mid != list.begin() && mid != list.end() && Earlier(*mid, *(mid - 1))) std::inplace_merge(list.begin(), mid, list.end(), Earlier);
}

void TickLists::Merge() {
  if (incoming_.empty()) return;
  // inplace_merge needs both halves sorted, so the batch is put in order before it is handed out.
  if (!std::is_sorted(incoming_.begin(), incoming_.end(), Earlier)) std::sort(incoming_.begin(), incoming_.end(), Earlier);
  // The old sizes mark where each list's new entries begin.
  const size_t f = fixed_.size(), u = update_.size(), g = gui_.size(), s = unstarted_.size();
  for (Component* c : incoming_) {
    if (!c->alive()) continue;
    const uint32_t hooks = c->type()->hooks;
    if (hooks & kHookFixedUpdate) fixed_.push_back(c);
    if (hooks & kHookUpdate) update_.push_back(c);
    if (hooks & kHookGUI) gui_.push_back(c);
    if (!c->started()) unstarted_.push_back(c);
  }
  for (Tracked& t : tracked_) {
    const size_t first = t.list.size();
    for (Component* c : incoming_)
      if (c->alive() && Matches(*c, t.type)) t.list.push_back(c);
    Insert(t.list, first);
  }
  incoming_.clear();
  Insert(fixed_, f);
  Insert(update_, u);
  Insert(gui_, g);
  Insert(unstarted_, s);
}

void TickLists::DropDead() {
  const auto dead = [](const Component* c) { return !c->alive(); };
  // The queue is swept too, or a component destroyed before its first merge would leave a dangling
  // pointer there.
  for (auto* v : {&incoming_, &fixed_, &update_, &gui_, &unstarted_}) std::erase_if(*v, dead);
  for (Tracked& t : tracked_) std::erase_if(t.list, dead);
}

const std::vector<Component*>& TickLists::WithHook(uint32_t hook) {
  Merge();
  if (hook == kHookFixedUpdate) return fixed_;
  if (hook == kHookGUI) return gui_;
  return update_;
}
