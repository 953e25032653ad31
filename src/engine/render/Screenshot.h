#pragma once
/// Screen images as PNG files (tests, --screenshot and the console's `screenshot` command).
#include <string>

class Texture;

/// Writes the texture (rows bottom-up, as textures keep them) top row first, whole or not at all; false with
/// `why` when it cannot.
bool WritePng(const Texture& texture, const std::string& path, std::string& why);
/// Fills DevHooks::screenshot: captures the screen through the engine's backend and writes it.
void InstallScreenshotHook();
