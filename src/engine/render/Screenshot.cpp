#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/DevHooks.h"
#include "engine/Engine.h"
#include "platform/SafeFile.h"
#include "platform/Texture.h"

bool WritePng(const Texture& texture, const std::string& path, std::string& why) {
  const int w = texture.width(), h = texture.height();
  if (w <= 0 || h <= 0 || texture.pixels().size() < size_t(w) * size_t(h) * 4) {
    why = "there is no screen image";
    return false;
  }
  if (path.empty()) {
    why = "no file named";
    return false;
  }
  stbi_flip_vertically_on_write(1);  // the file starts with the top row
  int bytes = 0;
  unsigned char* png = stbi_write_png_to_mem(texture.pixels().data(), w * 4, w, h, 4, &bytes);
  if (!png) {
    why = "the image cannot be encoded";
    return false;
  }
  // Written whole or not at all: a full disk leaves no cut image behind (a test's image needs no fsync).
  why = files::WriteAtomically(path, std::string(reinterpret_cast<const char*>(png), size_t(bytes)), files::Sync::Plain);
  STBIW_FREE(png);
  return why.empty();
}

void InstallScreenshotHook() {
  DevHooks::Get().screenshot = [](const std::string& path) {
    Texture shot;
    Engine::Get().backend().CaptureScreen(shot);
    std::string why;
    WritePng(shot, path, why);
    return why;
  };
}
