#pragma once
/// Pixel images and sprites. Every texture keeps its RGBA pixels in memory (so that code can read and
/// repaint them); the renderer uploads a texture again whenever its revision changes.
#include <cstdint>
#include <vector>

#include "platform/Describe.h"
#include "platform/Math.h"
#include "platform/Value.h"

class Texture : public Asset {
public:
  Texture() = default;
  Texture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Resizes and clears to transparent black.
  void Resize(int width, int height);
  /// Pixel (x, y) with y counted from the bottom row; out of range reads transparent black.
  Color GetPixel(int x, int y) const;
  /// Writes a pixel; out of range does nothing. Call Apply() when done.
  void SetPixel(int x, int y, Color c);
  /// Marks the pixels changed so that the renderer uploads them again.
  void Apply() { ++revision_; }
  uint32_t revision() const { return revision_; }
  /// RGBA8, rows bottom-up.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }

  /// Renderer-private handle (a GL texture name) and the revision it holds.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuRevision = 0;
  /// Sampled with wrapping (road surfaces) instead of clamping.
  bool repeat = false;

private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint32_t revision_ = 1;
};

/// A rectangle of a texture, as UI images and sprite renderers show it.
class Sprite : public Asset {
public:
  const Texture* texture = nullptr;
  Rect rect;                 ///< in texture pixels; a zero size means the whole texture
  float pixelsPerUnit = 100; ///< world size of a sprite renderer's sprite
  Vector2 worldSize() const;
};

template <>
struct AssetTraits<Texture> {
  static constexpr const char* name = "Texture";
  static const Texture* Find(std::string_view n);
};
template <>
struct AssetTraits<Sprite> {
  static constexpr const char* name = "Sprite";
  static const Sprite* Find(std::string_view n);
};
