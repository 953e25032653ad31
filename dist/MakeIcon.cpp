// Writes the desktop icon: the game's own logo (a steering wheel in a shield), painted by its art code as the
// menus show it, as a PNG file. Run at build time; `cmake --install` puts the file among the hicolor icons.
#include <cstdio>

#include "art/ArtModule.h"
#include "engine/render/Screenshot.h"
#include "platform/Assets.h"
#include "platform/Texture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ICON.png\n", argv[0]);
    return 2;
  }
  DeclareArt();
  const Texture* logo = Assets::Get().Find<Texture>("ui_logo");
  std::string why = "there is no logo";
  if (!logo || !WritePng(*logo, argv[1], why)) {
    std::fprintf(stderr, "%s: cannot write the icon to %s: %s\n", argv[0], argv[1], why.c_str());
    return 1;
  }
  return 0;
}
