#include "engine/DrawList.h"

DrawList& DrawList::Get() {
  static DrawList list;
  return list;
}

DrawCommand& DrawList::Add() {
  if (!recording_) return discarded_;
  if (used_ == commands_.size()) {
    commands_.emplace_back();
    commands_.back().text.reserve(128);  // room for the game's longest label, so a new panel allocates nothing
  }
  DrawCommand& c = commands_[used_++];
  std::string keep = std::move(c.text);  // keep the string's buffer
  c = DrawCommand();
  c.text = std::move(keep);
  c.text.clear();
  return c;
}
