// FontFace on FreeType. Only the outlines are used (no hinting, so no font bytecode runs), glyph images are
// bounded in size, and the file is read once into memory, bounded too.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "engine/text/FreeTypeFace.h"
#include "platform/SafeFile.h"

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;
/// A glyph image larger than this many ems on a side is a damaged outline, not a letter.
constexpr float kMaxGlyphEms = 4;

class FreeTypeFace : public FontFace {
public:
  // The face goes before the library, because FT_Done_FreeType also frees the faces made from it
  // and face_ would then dangle. The null checks cover an Init that failed part way.
  ~FreeTypeFace() override {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  // Must succeed before the metrics, Advance or Render are used; after a failure the object is fit
  // only to be destroyed.
  bool Init(std::vector<uint8_t> bytes, std::string& why) {
    // FreeType does not copy the data of a memory face, so the bytes move into the member before
    // the face is opened on them.
    bytes_ = std::move(bytes);
    if (FT_Init_FreeType(&library_) != 0) return Fail("the font library cannot start", why);
    if (FT_New_Memory_Face(library_, bytes_.data(), FT_Long(bytes_.size()), 0, &face_) != 0)
      return Fail("not a font file", why);
    if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) return Fail("not an outline font", why);
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) return Fail("no Unicode character map", why);
    // Metrics are kept in ems: with 1000 units to the em, an ascender of 800 becomes 0.8.
    const float em = 1.f / float(face_->units_per_EM);
    ascent_ = float(face_->ascender) * em;
    lineHeight_ = float(face_->height) * em;
    if (!(lineHeight_ > 0.1f && lineHeight_ < 10.f && ascent_ > 0 && ascent_ < lineHeight_ * 2))
      return Fail("implausible line metrics", why);
    return true;
  }

  float lineHeight() const override { return lineHeight_; }
  float ascent() const override { return ascent_; }

  float Advance(uint32_t cp) const override {
    const FT_UInt g = FT_Get_Char_Index(face_, cp);
    // Glyph 0 is the missing-character glyph and counts as no advance. A space is let through, so
    // a font without one gets the width of its glyph 0.
    if (g == 0 && cp != ' ') return 0;
    // FT_LOAD_NO_SCALE gives the advance in font units, so the result does not depend on the pixel
    // size Render last set.
    if (FT_Load_Glyph(face_, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) != 0) return 0;
    const float advance = float(face_->glyph->advance.x) / float(face_->units_per_EM);
    return std::isfinite(advance) && advance >= 0 && advance < kMaxGlyphEms ? advance : 0;
  }

  bool Render(uint32_t cp, float pixels, Image& out) override {
    const FT_UInt g = FT_Get_Char_Index(face_, cp);
    if (g == 0 || FT_Set_Pixel_Sizes(face_, 0, FT_UInt(std::lround(pixels))) != 0) return false;
    if (FT_Load_Glyph(face_, g, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const float limit = pixels * kMaxGlyphEms;
    // Requiring a pitch of at least the width also rejects bottom-up bitmaps, whose pitch is
    // negative, so the copy below can step forward through the buffer.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.pitch < int(bm.width) || bm.width > limit || bm.rows > limit ||
        std::abs(slot->bitmap_left) > limit || std::abs(slot->bitmap_top) > limit)
      return false;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.left = slot->bitmap_left;
    // FreeType measures the top upwards from the baseline; the sign is turned, so 12 pixels above
    // becomes -12.
    out.top = -slot->bitmap_top;
    // The advance is in 26.6 fixed point: 640 is 10 pixels.
    out.advance = float(slot->advance.x) / 64.f;
    out.coverage.resize(size_t(out.width) * size_t(out.height));
    // Source rows may be padded out to the pitch, while the output rows are packed at exactly the
    // width.
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.coverage[size_t(y) * size_t(out.width) + size_t(x)] = bm.buffer[ptrdiff_t(y) * bm.pitch + x];
    return true;
  }

private:
  static bool Fail(const char* what, std::string& why) {
    why = what;
    return false;
  }

  std::vector<uint8_t> bytes_;  // FreeType reads the face from here for as long as it lives
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  float lineHeight_ = 0, ascent_ = 0;
};

}  // namespace

std::unique_ptr<FontFace> OpenFreeTypeFace(const std::string& path, std::string& why) {
  const files::Text read = files::ReadBounded(path, kMaxFileBytes);
  switch (read.status) {
    case files::Text::Ok: break;
    case files::Text::Missing: why = "cannot open the file"; return nullptr;
    case files::Text::Refused: why = "the file " + read.why; return nullptr;
    case files::Text::TooLarge: why = "the file is too large for a font"; return nullptr;
  }
  auto face = std::make_unique<FreeTypeFace>();
  if (!face->Init(std::vector<uint8_t>(read.text.begin(), read.text.end()), why)) return nullptr;
  return face;
}
