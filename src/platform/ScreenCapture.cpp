/*
 * Forwards a capture to one installed callback, or only resizes the target when none is set.
 */
#include "platform/ScreenCapture.h"

#include "platform/Screen.h"
#include "platform/Texture.h"

namespace {
std::function<void(Texture&)>& Source() {
  static std::function<void(Texture&)> source;
  return source;
}
}  // namespace

namespace ScreenCapture {
void CaptureInto(Texture& into) {
  // An empty std::function tests false; calling it would throw.
  if (Source()) {
    Source()(into);
    return;
  }
  into.Resize(Screen::width(), Screen::height());
}
void SetSource(std::function<void(Texture&)> source) { Source() = std::move(source); }
}  // namespace ScreenCapture
