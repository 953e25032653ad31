/*
 * Keeps one map of makers and finished assets under "type/name" keys; Find builds an asset on
 * demand and the map owns it from then on.
 */
#include "platform/Assets.h"

#include "platform/Texture.h"

Assets& Assets::Get() {
  static Assets assets;
  return assets;
}

void Assets::Declare(std::string type, std::string name, Maker make) {
  // Declaring a name again destroys the asset already made under it, so pointers from earlier Find
  // calls would dangle.
  entries_[type + "/" + name] = Entry{std::move(make), nullptr};
}

const Asset* Assets::Find(std::string_view type, std::string_view name) {
  // Reuses one buffer, sparing an allocation per lookup.
  key_.assign(type);
  key_ += '/';
  key_ += name;
  auto it = entries_.find(key_);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  // A maker that returns null is tried again next time.
  if (!e.asset && e.make) {
    e.asset = e.make();
    if (e.asset) e.asset->name = std::string(name);
    if (auto* texture = dynamic_cast<Texture*>(e.asset.get())) LetDropPixels(*texture, e.make);
  }
  return e.asset.get();
}

void Assets::LetDropPixels(Texture& texture, const Maker& make) {
  // What the library hands out is const: nobody repaints it, and its maker paints the same picture again.
  texture.DropPixelsAfterUpload([make, w = texture.width(), h = texture.height()] {
    std::unique_ptr<Asset> again = make();
    auto* fresh = dynamic_cast<Texture*>(again.get());
    // Pixels of another size would not fit the uploaded texture, hence the empty result.
    if (!fresh || fresh->width() != w || fresh->height() != h) return std::vector<uint8_t>();
    return std::move(fresh->mutablePixels());
  });
}

const Asset* Assets::Add(std::string type, std::unique_ptr<Asset> asset) {
  // The name is read before the move empties `asset`, which must not be null.
  const std::string key = type + "/" + asset->name;
  Entry& e = entries_[key];
  e.asset = std::move(asset);
  return e.asset.get();
}
