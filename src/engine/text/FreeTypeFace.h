#pragma once
/// The engine's font rasteriser (FreeType), installed as the platform's FontFace opener.
#include <memory>
#include <string>

#include "platform/FontFace.h"

std::unique_ptr<FontFace> OpenFreeTypeFace(const std::string& path, std::string& why);
