#include "platform/Object.h"

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

/// One table for the whole process; objects live on the main thread only.
struct HandleTable {
  std::vector<Slot> slots{1};  // slot 0 stays empty so that a default handle never resolves
  std::vector<uint32_t> free;
  // Room for several scenes' worth of objects, so that making and destroying pickup icons mid-run does not
  // grow the table.
  HandleTable() {
    slots.reserve(16384);
    free.reserve(16384);
  }
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
  Kill();
  HandleTable& t = Table();
  t.free.push_back(handle_.index);
}

void Object::Kill() {
  if (!alive_) return;
  alive_ = false;
  Slot& s = Table().slots[handle_.index];
  s.object = nullptr;
  ++s.generation;
}

Object* Object::Resolve(Handle h) {
  const HandleTable& t = Table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
  const HandleTable& t = Table();
  return t.slots.size() - 1 - t.free.size();
}
