#pragma once
/// The system clipboard for game code. The application installs the platform's clipboard at start-up;
/// without one (headless runs, tests) the text stays in the game's own copy, which `text()` reads back.
#include <functional>
#include <string>
#include <string_view>

namespace Clipboard {
/// Puts text on the clipboard; false when the platform refused it.
bool SetText(std::string_view text);
/// The text last put there by the game.
const std::string& text();
/// Application side: what writes the platform clipboard (null keeps the text in the game only).
void SetSink(std::function<bool(const std::string&)> sink);
}  // namespace Clipboard
