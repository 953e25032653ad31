#pragma once
/// The application around the game: opening a web page in the system browser, and quitting.
#include <string_view>

namespace Application {
/// Whether `url` is an absolute http or https address with a host and no spaces or control characters.
bool IsWebUrl(std::string_view url);
/// Opens a web page in the system's browser (no shell is involved); anything but an http or https URL is
/// refused and logged. Returns whether the page was handed to the system.
bool OpenURL(std::string_view url);
/// Asks the engine to stop after the current frame.
void Quit();
}  // namespace Application
