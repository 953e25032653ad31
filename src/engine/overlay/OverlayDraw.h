#pragma once
/// Drawing for the stand-in SDK screens (demo adverts, the leaderboard): flat panels and text in a built-in
/// 5 × 7 block font made of quads, so that these screens need nothing from the game's fonts or art. Both
/// screens share it, and their close control, rather than one drawing through the other.
#include <string_view>

#include "platform/Math.h"

namespace overlay {

void Panel(Rect r, Color c);
/// Outline of `r`, `thickness` pixels wide, inside it.
void Frame(Rect r, float thickness, Color c);
/// Text with glyph cells of `pixel` × 7 pixels high; `align` 0 left, 1 centre, 2 right of `x`. Letters are
/// drawn as capitals; characters the font lacks are skipped with a space. Returns the width drawn.
float Text(std::string_view utf8, float x, float y, float pixel, int align, Color c);
float TextWidth(std::string_view utf8, float pixel);
/// `pixel`, or the largest whole cell size below it at which the text fits in `maxWidth` (at least 1).
float FitPixel(std::string_view utf8, float maxWidth, float pixel);
/// Text in the game's own bold face, `size` pixels high, its top at `y`; `align` as for Text.
void GameText(std::string_view utf8, float x, float y, float size, int align, Color c);
/// `size`, or the largest size below it at which the game-face text fits in `maxWidth`.
float FitGameText(std::string_view utf8, float maxWidth, float size);

/// Where every stand-in screen puts its close control: the top-right corner of the safe area.
Rect CloseControlRect();
/// The close control in `r`: a dark panel, a white frame and `label` centred; dimmed while it cannot be used.
void CloseControl(Rect r, std::string_view label, bool active);

}  // namespace overlay
