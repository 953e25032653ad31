/*
 * Writes a texture's pixels to a four-channel PNG, and installs a hook that captures the screen
 * into a temporary texture and returns the result of that write.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/DevHooks.h"
#include "engine/Engine.h"
#include "platform/Texture.h"

bool WritePng(const Texture& texture, const std::string& path) {
  const int w = texture.width(), h = texture.height();
  if (w <= 0 || h <= 0 || path.empty()) return false;
  // The writer reads w * h * 4 values without checking; 2 × 2 pixels need 16.
  if (texture.pixels().size() < size_t(w) * size_t(h) * 4) return false;
  // This setting is global to stb_image_write and stays on for later writes.
  stbi_flip_vertically_on_write(1);  // the file starts with the top row
  return stbi_write_png(path.c_str(), w, h, 4, texture.pixels().data(), w * 4) != 0;
}

void InstallScreenshotHook() {
  DevHooks::Get().screenshot = [](const std::string& path) {
    Texture shot;
    Engine::Get().backend().CaptureScreen(shot);
    return WritePng(shot, path);
  };
}
