/*
 * Unpacks 24-bit hex values into float colours and derives further tones from them. The helpers
 * are constexpr and return new colours, so the named constants can be built at compile time and
 * never change. A mesh or texture takes a constant as it is, or passes it through a helper for a
 * darker, blended or more transparent tone.
 */
#pragma once
/// The game's painted colours, shared by meshes and textures so that both read as one cartoon world.
#include "platform/Math.h"

namespace art::pal {

// Bits above the low 24 are masked away, so opacity comes only from a. For example, 0xFFC81E gives
// red 1, green 200/255 = 0.784 and blue 30/255 = 0.118.
constexpr Color Hex(unsigned rgb, float a = 1.f) {
  return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}
// Keeps alpha, so darkening does not also fade. A k above 1 is not clamped.
constexpr Color Mul(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Alpha blends along with the channels, and t outside 0 to 1 extrapolates past the two colours.
constexpr Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Replaces the alpha rather than scaling it.
constexpr Color Alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Lamps are exact values so that tests can find a vehicle's front and back by them.
inline constexpr Color kHeadlight = Hex(0xFFF6C8);
inline constexpr Color kTaillight = Hex(0xE8202A);

inline constexpr Color kTyre = Hex(0x26262B);
inline constexpr Color kHub = Hex(0xC9CDD3);
inline constexpr Color kChrome = Hex(0xB8BEC6);
inline constexpr Color kGlass = Hex(0x2E4E6E);
inline constexpr Color kBlackTrim = Hex(0x1E1E22);
inline constexpr Color kWhitePaint = Hex(0xF4F4F0);
inline constexpr Color kRickshawGreen = Hex(0x1F9E45);
inline constexpr Color kRickshawYellow = Hex(0xFFCE1F);
inline constexpr Color kTaxiYellow = Hex(0xFFC414);
inline constexpr Color kTaxiBlack = Hex(0x202024);
inline constexpr Color kPoliceBlue = Hex(0x1E4FC8);
inline constexpr Color kSirenRed = Hex(0xFF2A2A);
inline constexpr Color kSirenBlue = Hex(0x2A7BFF);
inline constexpr Color kCrossRed = Hex(0xE3262E);
inline constexpr Color kSaffron = Hex(0xFF9933);
inline constexpr Color kIndiaGreen = Hex(0x138808);
inline constexpr Color kGold = Hex(0xFFC81E);
inline constexpr Color kGoldDark = Hex(0xD9901A);
inline constexpr Color kSkin = Hex(0xC98B5E);
inline constexpr Color kHair = Hex(0x2A1E18);
inline constexpr Color kKhaki = Hex(0xC8A96A);
inline constexpr Color kSeat = Hex(0x5A3A2A);
inline constexpr Color kTrunk = Hex(0x8A5A34);
inline constexpr Color kTrunkDark = Hex(0x6B4226);
inline constexpr Color kLeaf = Hex(0x2FA83A);
inline constexpr Color kLeafDark = Hex(0x1F7F2B);
inline constexpr Color kCoconut = Hex(0x6E7F22);
inline constexpr Color kSteel = Hex(0x9AA3AD);
inline constexpr Color kHazardYellow = Hex(0xFFD21A);
inline constexpr Color kLampGlow = Hex(0xFFF2B0);
inline constexpr Color kOutline = Hex(0x2B1B12);

}  // namespace art::pal
