/*
 * Holds one process-wide opener and forwards each font open to it, failing with a reason while
 * none is installed.
 */
#include "platform/FontFace.h"

namespace {
FontFace::Opener g_opener = nullptr;
}  // namespace

void FontFace::SetOpener(Opener opener) { g_opener = opener; }

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, std::string& why) {
  if (!g_opener) {
    why = "no font rasteriser is installed";
    return nullptr;
  }
  return g_opener(path, why);
}
