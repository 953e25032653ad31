#pragma once
/// Pixel uploads into the bound GL_TEXTURE_2D.
#include <cstdint>
#include <vector>

/// Uploads `w` × `h` RGBA8 pixels as level 0. With `mipmapped` the smaller levels are box-filtered here on
/// the CPU (the driver's own mip generation runs a blit program that a software rasteriser compiles on first
/// use, a good part of the start-up); without, the texture has its one level, complete under any filter.
/// `scratch` holds the smaller levels (kept by the caller so that uploads in play reuse it).
void UploadTexture(const uint8_t* rgba, int w, int h, bool mipmapped, std::vector<uint8_t>& scratch);

/// Whether a texture of that size is worth a mip chain in the 3D scene (tiny ones never are).
bool WorthMipmaps(int w, int h);

/// The next smaller mip level of `src` (`w` × `h`, RGBA8) into `dst`, each texel the mean of its 2 × 2
/// block (odd edges repeat their last row or column).
void HalveLevel(const uint8_t* src, int w, int h, uint8_t* dst);
