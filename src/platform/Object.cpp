#include "platform/Object.h"

// Room for several scenes' worth of objects, so that making and destroying pickup icons mid-run does not grow
// the table.
handles::Table::Table() {
  slots.reserve(16384);
  free.reserve(16384);
}

Object::Object() {
  handles::Table& t = handles::Get();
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
  handles::Table& t = handles::Get();
  t.free.push_back(handle_.index);
}

void Object::Kill() {
  if (!alive_) return;
  alive_ = false;
  handles::Slot& s = handles::Get().slots[handle_.index];
  s.object = nullptr;
  ++s.generation;
}

size_t Object::LiveCount() {
  const handles::Table& t = handles::Get();
  return t.slots.size() - 1 - t.free.size();
}
