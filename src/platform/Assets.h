#pragma once
/// The asset library: everything the game shows and plays is made by code (src/art) and found by name.
/// A maker runs the first time its asset is asked for, so a headless run builds only what it uses. A texture
/// it makes lets the renderer drop its CPU copy once uploaded, for the maker to paint again when asked.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Describe.h"
#include "platform/Reflection.h"
#include "platform/Value.h"

class Texture;

class Assets {
public:
  static Assets& Get();

  using Maker = std::function<std::unique_ptr<Asset>()>;
  /// Declares how to make the asset `name`; `type` is its class name ("Texture", "AudioClip", …).
  void Declare(std::string type, std::string name, Maker make);
  /// The asset of that class and name, made on first use; null when none is declared.
  const Asset* Find(std::string_view type, std::string_view name);
  template <class T>
  const T* Find(std::string_view name) { return dynamic_cast<const T*>(Find(AssetTraits<T>::name, name)); }
  /// Adds an asset that already exists (a scene's own material, a generated texture).
  const Asset* Add(std::string type, std::unique_ptr<Asset> asset);

private:
  static void LetDropPixels(Texture& texture, const Maker& make);

  struct Entry {
    Maker make;
    std::unique_ptr<Asset> asset;
  };
  std::unordered_map<std::string, Entry, TransparentHash, std::equal_to<>> entries_;  // key: type + '/' + name
  std::string key_;
};
