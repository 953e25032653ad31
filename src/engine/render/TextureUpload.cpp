/*
 * Uploads pixels to the bound texture and builds its smaller levels on the CPU, each one halved
 * from the level before it.
 */
#include "engine/render/TextureUpload.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace {
int Half(int n) { return std::max(1, n / 2); }
}  // namespace

bool WorthMipmaps(int w, int h) { return std::max(w, h) > 16; }

void HalveLevel(const uint8_t* src, int w, int h, uint8_t* dst) {
  const int hw = Half(w), hh = Half(h);
  for (int y = 0; y < hh; ++y) {
    const uint8_t* row0 = src + size_t(std::min(2 * y, h - 1)) * size_t(w) * 4;
    const uint8_t* row1 = src + size_t(std::min(2 * y + 1, h - 1)) * size_t(w) * 4;
    uint8_t* out = dst + size_t(y) * size_t(hw) * 4;
    for (int x = 0; x < hw; ++x) {
      // The clamp serves sides of one texel, where 2x + 1 would fall outside: the same texel then
      // counts twice. Adding 2 before the division by 4 rounds to the nearest value.
      const size_t a = size_t(std::min(2 * x, w - 1)) * 4, b = size_t(std::min(2 * x + 1, w - 1)) * 4;
      for (int c = 0; c < 4; ++c)
        out[size_t(x) * 4 + c] = uint8_t((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
    }
  }
}

void UploadTexture(const uint8_t* rgba, int w, int h, bool mipmapped, std::vector<uint8_t>& scratch) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  int levels = 1;
  if (mipmapped) {
    size_t bytes = 0;
    // The sum covers all smaller levels: 8 × 2 goes to 4 × 1, 2 × 1 and 1 × 1, 28 bytes. Sizing
    // scratch beforehand keeps `src` and `dst` valid throughout the loop.
    for (int lw = w, lh = h; lw > 1 || lh > 1; lw = Half(lw), lh = Half(lh)) bytes += size_t(Half(lw)) * size_t(Half(lh)) * 4;
    if (scratch.size() < bytes) scratch.resize(bytes);
    const uint8_t* src = rgba;
    uint8_t* dst = scratch.data();
    for (int lw = w, lh = h; lw > 1 || lh > 1; lw = Half(lw), lh = Half(lh), ++levels) {
      HalveLevel(src, lw, lh, dst);
      glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, Half(lw), Half(lh), 0, GL_RGBA, GL_UNSIGNED_BYTE, dst);
      src = dst;
      dst += size_t(Half(lw)) * size_t(Half(lh)) * 4;
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // Without this limit GL would expect further levels and treat the texture as incomplete under a
  // mipmap filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
}
