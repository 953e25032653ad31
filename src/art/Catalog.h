#pragma once
/// Every asset that src/art makes, by class and name. DeclareArt() hands this table to the asset
/// library; tests walk it to build each asset once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Assets.h"

namespace art {

struct Entry {
  std::string type;  ///< "Mesh", "Texture" or "Sprite"
  std::string name;
  Assets::Maker make;
};

using Entries = std::vector<Entry>;

/// The whole table (built once).
const Entries& Catalog();

// The parts of the table, one per source file.
void AddVehicles(Entries& out);
void AddProps(Entries& out);
void AddSurfaces(Entries& out);
void AddSkins(Entries& out);
void AddUi(Entries& out);
void AddPictures(Entries& out);

/// Helpers for the part files.
template <class F>
void AddMesh(Entries& out, std::string name, F build) {
  out.push_back({"Mesh", std::move(name), [build]() -> std::unique_ptr<Asset> { return build(); }});
}
template <class F>
void AddTexture(Entries& out, std::string name, F paint) {
  out.push_back({"Texture", std::move(name), [paint]() -> std::unique_ptr<Asset> { return paint(); }});
}

}  // namespace art
