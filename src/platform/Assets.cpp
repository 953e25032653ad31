/*
 * Keeps one lazily made asset per "type/name" key and hands out pointers that the library
 * continues to own.
 */
#include "platform/Assets.h"

#include "platform/Texture.h"

Assets& Assets::Get() {
  static Assets assets;
  return assets;
}

void Assets::Declare(std::string type, std::string name, Maker make) {
  // Declaring a key again destroys the asset already made for it, so earlier pointers to it
  // dangle.
  entries_[type + "/" + name] = Entry{std::move(make), nullptr};
}

const Asset* Assets::Find(std::string_view type, std::string_view name) {
  key_.assign(type);
  key_ += '/';
  key_ += name;
  auto it = entries_.find(key_);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  // A maker that returns null is tried again on the next Find.
  if (!e.asset && e.make) {
    e.asset = e.make();
    if (e.asset) e.asset->name = std::string(name);
  }
  return e.asset.get();
}

const Asset* Assets::Add(std::string type, std::unique_ptr<Asset> asset) {
  const std::string key = type + "/" + asset->name;
  Entry& e = entries_[key];
  e.asset = std::move(asset);
  return e.asset.get();
}
