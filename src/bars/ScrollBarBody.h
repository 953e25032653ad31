#pragma once
/// What the component bar (`ScrollBarEssential`) and the plain bars (`ScrollBarEssentials`) share: their
/// state, their constructors and the drawing of the fill, the frame tiles and the value label. They differ in
/// where a layout rectangle lands: the component lays out on the reference canvas, the plain bars in raw
/// screen pixels.
#include "platform/Describe.h"
#include "platform/Gui.h"

/// The plain bars' base: no engine object beneath them.
struct PlainObject {};

template <class Base>
class ScrollBarBody : public Base {
public:
  ScrollBarBody();
  ScrollBarBody(Rect frame, bool vertical, const Texture* frameTexture, const Texture* fillTexture, float rotation);
  ScrollBarBody(Rect frame, Rect fill, bool vertical, const Texture* frameTexture, const Texture* fillTexture,
                float rotation);

protected:
  /// Where a layout rectangle lands on the screen.
  using Place = Rect (*)(float x, float y, float width, float height);

  /// The fill of the current value: along the frame while no fill rectangle is set, inside it otherwise;
  /// a vertical fill grows up from the bottom.
  Rect FillRect(Place place) const;
  /// The frame texture repeated along the bar.
  void DrawFrameTiles(Place place) const;
  /// The value label, centred on the bar, while the pointer is over it.
  void DrawHoverLabel(Place place, bool rotateBack);

  GUIStyle style;
  Vector2 string_size{0};
  Vector2 pivotVector{0};
  bool MouseInRect = false;
  int current_value = 0;
  int max_value = 0;
  Rect ScrollBarDimens;
  Rect ScrollBarTextureDimens;
  bool VerticleBar = false;
  float texture_rotation = 0;
  const Texture* ScrollBarBubbleTexture = nullptr;
  const Texture* ScrollTexture = nullptr;
};

extern template class ScrollBarBody<Component>;
extern template class ScrollBarBody<PlainObject>;

namespace bars {
/// Length of the part of `extent` that `value` of `max` fills; nothing while no maximum is set (a zero
/// maximum would divide into an infinite or undefined rectangle).
float FillLength(float extent, int max, int value);
/// How many copies of a texture `size` wide tile `extent` (i = 0, 1, … while extent ÷ size > i); none for a
/// missing or empty texture.
int TileCount(float extent, float size);
}  // namespace bars
