#include "art/ArtModule.h"
#include "art/Catalog.h"
#include "art/MadeAhead.h"
#include "art/sound/Sounds.h"
#include "platform/Texture.h"

namespace art {

const Entries& Catalog() {
  static const Entries all = [] {
    Entries e;
    AddVehicles(e);
    AddProps(e);
    AddSurfaces(e);
    AddSkins(e);
    AddUi(e);
    AddPictures(e);
    // Every picture can also be shown as a sprite of the whole picture under the same name.
    const size_t textures = e.size();
    for (size_t i = 0; i < textures; ++i) {
      if (e[i].type != "Texture") continue;
      const std::string name = e[i].name;
      e.push_back({"Sprite", name, [name]() -> std::unique_ptr<Asset> {
                     const Texture* tex = Assets::Get().Find<Texture>(name);
                     if (!tex) return nullptr;
                     auto s = std::make_unique<Sprite>();
                     s->texture = tex;
                     s->rect = Rect(0, 0, float(tex->width()), float(tex->height()));
                     return s;
                   }});
    }
    return e;
  }();
  return all;
}

}  // namespace art

void DeclareArt() {
  // Declaring again would drop assets that the renderer and scenes already point at.
  static bool declared = false;
  if (declared) return;
  declared = true;
  const art::Entries& all = art::Catalog();
  for (size_t i = 0; i < all.size(); ++i)
    Assets::Get().Declare(all[i].type, all[i].name, [i] { return art::TakeOrMake(i); });
  DeclareSounds();
}
