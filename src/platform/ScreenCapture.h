#pragma once
/// Screen capture for game code. The application installs the backend's capture at start-up; until it does
/// (and in unit tests) a capture yields a blank texture of the screen's size, as the headless backend does.
#include <functional>

class Texture;

namespace ScreenCapture {
/// Copies the last drawn screen's safe area into `into`, resized to it.
void CaptureInto(Texture& into);
/// Application side: what copies the screen (null restores the blank stand-in).
void SetSource(std::function<void(Texture&)> source);
}  // namespace ScreenCapture
