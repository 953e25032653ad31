/*
 * Keeps an image's pixels in memory and repaints them on demand once they have been let go.
 * Readers and writers reach the buffer through pixels(), which runs remake_ if the copy was
 * dropped. Writing a pixel does not raise the revision, so the caller follows a batch of writes
 * with Apply().
 */
#include "platform/Texture.h"

#include "platform/Assets.h"

Texture::Texture(int width, int height) { Resize(width, height); }

void Texture::Resize(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
  // The cleared buffer counts as present; otherwise pixels() would paint over it with remake_.
  dropped_ = false;
  Apply();
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (dropped_ && remake_) {
    pixels_ = remake_();
    dropped_ = false;
  }
  return pixels_;
}

std::vector<uint8_t>& Texture::mutablePixels() {
  // Called for its side effect: a dropped copy is back before the caller writes to it.
  pixels();
  return pixels_;
}

void Texture::DropPixelsAfterUpload(std::function<std::vector<uint8_t>()> remake) { remake_ = std::move(remake); }

void Texture::DropPixels() const {
  if (!remake_) return;
  // Swapping with an empty vector releases the storage, which clear() would keep.
  std::vector<uint8_t>().swap(pixels_);
  dropped_ = true;
}

Color Texture::GetPixel(int x, int y) const {
  const std::vector<uint8_t>& px = pixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || px.size() < size_t(width_) * size_t(height_) * 4)
    return Color::Clear();
  // Four bytes per pixel: in a texture 10 wide, pixel (3, 2) starts at byte 92.
  const uint8_t* p = &px[(size_t(y) * width_ + x) * 4];
  return Color::Bytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
  std::vector<uint8_t>& px = mutablePixels();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || px.size() < size_t(width_) * size_t(height_) * 4) return;
  uint8_t* p = &px[(size_t(y) * width_ + x) * 4];
  p[0] = math::ChannelByte(c.r);
  p[1] = math::ChannelByte(c.g);
  p[2] = math::ChannelByte(c.b);
  p[3] = math::ChannelByte(c.a);
}

Vector2 Sprite::worldSize() const {
  const float w = rect.width > 0 ? rect.width : (texture ? float(texture->width()) : 0.f);
  const float h = rect.height > 0 ? rect.height : (texture ? float(texture->height()) : 0.f);
  return {w / pixelsPerUnit, h / pixelsPerUnit};
}

const Texture* AssetTraits<Texture>::Find(std::string_view n) { return Assets::Get().Find<Texture>(n); }
const Sprite* AssetTraits<Sprite>::Find(std::string_view n) { return Assets::Get().Find<Sprite>(n); }
