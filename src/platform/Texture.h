#pragma once
/// Pixel images and sprites. A texture keeps its RGBA pixels in memory (so that code can read and repaint
/// them); the renderer uploads a texture again whenever its revision changes. A texture that nobody but the
/// renderer reads may let the renderer drop that copy once uploaded (the art library's pictures, font atlases).
#include <cstdint>
#include <functional>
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
  /// Pixel (x, y) with y counted from the bottom row; out of range (or with no pixels) reads transparent black.
  Color GetPixel(int x, int y) const;
  /// Writes a pixel; out of range does nothing. Call Apply() when done.
  void SetPixel(int x, int y, Color c);
  /// Marks the pixels changed so that the renderer uploads them again.
  void Apply() { ++revision_; }
  uint32_t revision() const { return revision_; }
  /// RGBA8, rows bottom-up; a dropped copy is painted again first.
  const std::vector<uint8_t>& pixels() const;
  std::vector<uint8_t>& mutablePixels();

  /// Lets the renderer drop the CPU copy after each upload; `remake` paints the same pixels again for a
  /// later reader or upload (it should be cheap: it runs on the main thread).
  void DropPixelsAfterUpload(std::function<std::vector<uint8_t>()> remake);
  /// Whether the CPU copy is there (false once dropped and not yet asked for again).
  bool hasPixels() const { return !dropped_; }
  /// The renderer's half of DropPixelsAfterUpload: lets go of the CPU copy where the texture allows it.
  void DropPixels() const;

  /// Renderer-private handle (a GL texture name) and the revision it holds.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuRevision = 0;
  /// Sampled with wrapping (road surfaces) instead of clamping.
  bool repeat = false;

private:
  int width_ = 0, height_ = 0;
  // The CPU copy may be let go of and painted again behind a const texture: the picture stays the same.
  mutable std::vector<uint8_t> pixels_;
  mutable bool dropped_ = false;
  std::function<std::vector<uint8_t>()> remake_;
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
