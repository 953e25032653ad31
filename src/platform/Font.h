#pragma once
/// Text faces for the GUI and the retained UI. A font is baked once, at a few pixel sizes, into one glyph atlas
/// texture (white, coverage in alpha); every size in between is drawn from the nearest larger bake, scaled.
/// Measuring and drawing share one layout, so a measured label is exactly as wide as the drawn one.
///
/// The faces come from the system's DejaVu files, read by the engine's rasteriser (platform/FontFace.h); when
/// a file is missing or damaged a built-in bitmap face stands in, so text never disappears and never crashes
/// the game.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Describe.h"
#include "platform/Math.h"
#include "platform/Texture.h"

class Font : public Asset {
public:
  /// One baked glyph: its box relative to the pen on the baseline (y down) and its atlas rectangle, both in
  /// pixels of the bake's size, and its advance in pixels of that size.
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas coordinates in 0 … 1, v from the top
    float advance = 0;
  };
  /// A glyph scaled to a requested size, ready to be placed at a pen position.
  struct Placed {
    float x0, y0, x1, y1;  ///< relative to the pen on the baseline, y down
    float u0, v0, u1, v1;
  };
  /// One line of a laid-out text: bytes [begin, end) of the text and the line's width.
  struct Line {
    uint32_t begin = 0, end = 0;
    float width = 0;
  };

  /// Regular and bold faces (loaded on first use).
  static const Font* Default();
  static const Font* Bold();
  static const Font* Get(bool bold) { return bold ? Bold() : Default(); }
  /// Loads a font file through the engine's rasteriser; null (with `why`) when the file is missing or not a
  /// usable font, damaged ones included.
  static std::unique_ptr<Font> LoadFile(const char* path, std::string name);
  static std::unique_ptr<Font> LoadFile(const char* path, std::string name, std::string& why);
  /// The file's face, else the built-in one, with one log line that names the file and the reason.
  static std::unique_ptr<Font> LoadOrBuiltIn(const std::string& path, std::string name, bool bold);
  /// The built-in bitmap face.
  static std::unique_ptr<Font> BuiltIn(std::string name, bool bold);

  ~Font() override;

  /// True for the built-in bitmap face.
  bool builtIn() const { return builtIn_; }
  const Texture* atlas() const { return &atlas_; }
  /// Distance from one baseline to the next, and from the top of a line to its baseline.
  float LineHeight(float size) const { return lineHeight_ * Size(size); }
  float Ascent(float size) const { return ascent_ * Size(size); }
  /// Advance of one code point at `size` pixels (0 for a code point the face lacks and no fallback covers).
  float Advance(uint32_t codepoint, float size) const;
  /// The glyph to draw for a code point at `size`; false for blanks (space) and missing glyphs.
  bool Place(uint32_t codepoint, float size, Placed& out) const;

  /// Breaks `text` into lines: at '\n', and when `wrapWidth` > 0 also before a word that would pass it (a
  /// single word wider than the line is broken between characters). Reuses `out`'s storage.
  void BreakLines(std::string_view text, float size, float wrapWidth, std::vector<Line>& out) const;
  /// Width of the widest line and the height of all lines (one line height per line; empty text is 0 × 0).
  Vector2 Measure(std::string_view text, float size, float wrapWidth = 0) const;

  /// Next code point of UTF-8 text at `i` (advances `i`); malformed bytes read as U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
  Font() = default;
  struct Bake;
  static float Size(float size) { return size > 0 ? size : 0.f; }
  const Bake& BakeFor(float size) const;
  const Glyph* Find(const Bake& b, uint32_t cp) const;

  bool builtIn_ = false;
  // Per pixel of size: the face's metrics.
  float lineHeight_ = 1.2f, ascent_ = 0.9f;
  std::vector<float> advance_;  ///< per code point below kCodepoints, per pixel of size
  std::vector<Bake> bakes_;
  Texture atlas_;
  friend struct FontBuilder;
};

template <>
struct AssetTraits<Font> {
  static constexpr const char* name = "Font";
  /// "Default" / "DejaVuSans" and "Bold" / "DejaVuSans-Bold", else an asset of the library.
  static const Font* Find(std::string_view n);
};
