#pragma once
/// Where the parts of a car skin and a shop skin sit in their 256 × 256 pictures. The skin painter and
/// the meshes read the same table, so any skin fits any car (or shop) of the game.
#include "art/MeshBuilder.h"

namespace art {

/// A rectangle of a picture in pixels, top-left origin (as the painter works).
struct PixelRect {
  int x, y, w, h;
};

inline constexpr int kSkinSize = 256;

/// Texture coordinates of a pixel rectangle, pulled in by two pixels so that filtering never bleeds.
constexpr UvRect ToUv(PixelRect r, int size = kSkinSize) {
  const float s = float(size);
  return {(r.x + 2) / s, 1.f - (r.y + r.h - 2) / s, (r.x + r.w - 2) / s, 1.f - (r.y + 2) / s};
}

namespace carskin {
inline constexpr PixelRect kSide{0, 0, 256, 96};       ///< body sides: paint, seams, stripe, sill
inline constexpr PixelRect kTop{0, 96, 128, 64};       ///< bonnet, roof, boot lid
inline constexpr PixelRect kEnd{128, 96, 128, 64};     ///< nose and tail panels
inline constexpr PixelRect kGlassArea{0, 160, 64, 64};
inline constexpr PixelRect kTyreArea{64, 160, 32, 32};
inline constexpr PixelRect kHubArea{96, 160, 32, 32};
inline constexpr PixelRect kHeadlightArea{64, 192, 32, 32};
inline constexpr PixelRect kTaillightArea{96, 192, 32, 32};
inline constexpr PixelRect kGrille{128, 160, 64, 32};
inline constexpr PixelRect kPlate{192, 160, 64, 32};
inline constexpr PixelRect kTrimArea{128, 192, 64, 32};     ///< black plastic: bumpers, mirrors
inline constexpr PixelRect kChromeArea{192, 192, 64, 32};
inline constexpr PixelRect kUnder{0, 224, 256, 32};
}  // namespace carskin

namespace shopskin {
inline constexpr PixelRect kSign{0, 0, 256, 72};        ///< the painted sign board
inline constexpr PixelRect kFront{0, 72, 128, 120};     ///< open shop front: shelves, goods, counter
inline constexpr PixelRect kWall{128, 72, 128, 120};    ///< side and back walls
inline constexpr PixelRect kRoof{0, 192, 128, 32};
inline constexpr PixelRect kTrim{0, 224, 128, 32};
inline constexpr PixelRect kAwning{128, 192, 128, 64};
}  // namespace shopskin

}  // namespace art
