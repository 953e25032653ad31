/*
 * Fills a texture from an installed callback and cuts the result down to the safe area; with no
 * callback it gives a cleared texture of the screen's size. SetSource and CaptureInto share the
 * callback through one function-local static.
 */
#include "platform/ScreenCapture.h"

#include <algorithm>
#include <vector>

#include "platform/Screen.h"
#include "platform/Texture.h"

namespace {
std::function<void(Texture&)>& Source() {
  static std::function<void(Texture&)> source;
  return source;
}
/// Keeps the safe area of a capture of the whole window (rows bottom-up).
void CropToSafeArea(Texture& shot) {
  const Rect safe = Screen::safeRectInWindow();
  const int w = int(safe.width), h = int(safe.height), left = int(safe.x);
  // The safe rectangle counts y from the top, the rows from the bottom: with a shot 1000 high, y
  // 40 and h 900, the crop starts at row 60.
  const int bottom = shot.height() - int(safe.y) - h;
  if (shot.width() == w && shot.height() == h) return;
  if (left < 0 || bottom < 0 || left + w > shot.width() || shot.pixels().size() < size_t(shot.width()) * shot.height() * 4) {
    shot.Resize(w, h);
    return;
  }
  // Resize clears the pixels, so the rows are copied from this snapshot.
  const std::vector<uint8_t> whole = shot.pixels();
  const int stride = shot.width() * 4;
  shot.Resize(w, h);
  std::vector<uint8_t>& px = shot.mutablePixels();
  for (int y = 0; y < h; ++y)
    std::copy_n(whole.begin() + (size_t(bottom + y) * stride + size_t(left) * 4), size_t(w) * 4, px.begin() + size_t(y) * w * 4);
  shot.Apply();
}
}  // namespace

namespace ScreenCapture {
void CaptureInto(Texture& into) {
  if (!Source()) {
    into.Resize(Screen::width(), Screen::height());
    return;
  }
  Source()(into);
  CropToSafeArea(into);
}
void SetSource(std::function<void(Texture&)> source) { Source() = std::move(source); }
}  // namespace ScreenCapture
