/*
 * Works out where a bar's fill, frame tiles and hover label go in layout units, and passes each
 * rectangle through the caller's place function before drawing or returning it. The geometry,
 * value and maximum come from the shared fields, so these must be set before a draw.
 */
#include "bars/ScrollBarBody.h"

#include <cmath>
#include <string>

namespace bars {
// The result is not clamped: an extent of 200 with max 120 gives 100 for value 60, 400 for 240 and
// -100 for -60. FillRect relies on the negative case for vertical bars.
float FillLength(float extent, int max, int value) {
  if (max == 0) return 0;
  return extent / float(max) * float(value);
}
// The negated tests also turn away NaN, which would pass a plain "<= 0" check. An extent of 100
// with size 32 gives 4 tiles, the last reaching past the end.
int TileCount(float extent, float size) {
  if (!(size > 0) || !(extent > 0) || !std::isfinite(extent)) return 0;
  return int(std::ceil(extent / size));
}
}  // namespace bars

namespace {
float TexW(const Texture* t) { return t ? float(t->width()) : 0.f; }
float TexH(const Texture* t) { return t ? float(t->height()) : 0.f; }
}  // namespace

template <class Base>
ScrollBarBody<Base>::ScrollBarBody() {
  style.fontStyle = FontStyle::Bold;
  style.normal.textColor = Color::White();
}

template <class Base>
ScrollBarBody<Base>::ScrollBarBody(Rect frame, bool vertical, const Texture* frameTexture, const Texture* fillTexture,
                                   float rotation)
    : ScrollBarBody() {
  ScrollBarDimens = frame;
  VerticleBar = vertical;
  ScrollBarBubbleTexture = frameTexture;
  ScrollTexture = fillTexture;
  texture_rotation = rotation;
  pivotVector = frame.center();
}

template <class Base>
ScrollBarBody<Base>::ScrollBarBody(Rect frame, Rect fill, bool vertical, const Texture* frameTexture,
                                   const Texture* fillTexture, float rotation)
    : ScrollBarBody(frame, vertical, frameTexture, fillTexture, rotation) {
  ScrollBarTextureDimens = fill;
}

// A vertical fill starts at the bottom edge and takes a negative height: with y 10, height 100,
// max 50 and value 20 it starts at 110 with height -40, so it reaches up to 70. A set fill
// rectangle is positioned relative to the frame's corner.
template <class Base>
Rect ScrollBarBody<Base>::FillRect(Place place) const {
  const Rect& b = ScrollBarDimens;
  const Rect& f = ScrollBarTextureDimens;
  const Texture* frame = ScrollBarBubbleTexture;
  const bool fillFollowsFrame = f.width == 0 || f.height == 0;
  if (!VerticleBar)
    return fillFollowsFrame ? place(b.x, b.y, bars::FillLength(b.width, max_value, current_value), TexH(frame))
                            : place(b.x + f.x, b.y + f.y, bars::FillLength(f.width, max_value, current_value), f.height);
  return fillFollowsFrame
             ? place(b.x, b.y + b.height, TexW(frame), bars::FillLength(b.height, max_value, -current_value))
             : place(b.x + f.x, b.y + f.y + f.height, f.width, bars::FillLength(f.height, max_value, -current_value));
}

template <class Base>
void ScrollBarBody<Base>::DrawFrameTiles(Place place) const {
  const Rect& b = ScrollBarDimens;
  const Texture* frame = ScrollBarBubbleTexture;
  const float w = TexW(frame), h = TexH(frame);
  const int tiles = bars::TileCount(VerticleBar ? b.height : b.width, VerticleBar ? h : w);
  for (int i = 0; i < tiles; ++i)
    GUI::DrawTexture(VerticleBar ? place(b.x, b.y + float(i) * h, w, h) : place(b.x + float(i) * w, b.y, w, h), frame);
}

template <class Base>
void ScrollBarBody<Base>::DrawHoverLabel(Place place, bool rotateBack) {
  const Rect& b = ScrollBarDimens;
  if (!b.Contains(Event::current().mousePosition)) {
    MouseInRect = false;
    return;
  }
  MouseInRect = true;
  // Cancels the rotation the caller applied, so that the label reads level. The matrix is left
  // changed, so the caller has to restore it.
  if (rotateBack) GUIUtility::RotateAroundPivot(-texture_rotation, pivotVector);
  const std::string label = std::to_string(current_value) + " / " + std::to_string(max_value);
  string_size = style.CalcSize(label);
  const float sx = string_size.x, sy = string_size.y;
  GUI::Label(place(b.x + b.width / 2 - sx / 2, b.y + b.height / 2 - sy / 2, sx, sy * 1.5f), label, style);
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so a further Base needs a line in both places.
template class ScrollBarBody<Component>;
template class ScrollBarBody<PlainObject>;
