#pragma once
/// A font file opened by the engine's rasteriser (FreeType: font files come from outside, and it is made for
/// hostile input). The platform's Font asks it for metrics and glyph images and bakes them into its atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FontFace {
public:
  /// One glyph rendered at a pixel size: coverage rows top-down, its box relative to the pen on the baseline
  /// (y down), and its advance in pixels.
  struct Image {
    int width = 0, height = 0;
    int left = 0, top = 0;  ///< offset of the bitmap's top-left corner from the pen; top is negative above the baseline
    float advance = 0;
    std::vector<uint8_t> coverage;
  };

  virtual ~FontFace() = default;
  /// Per pixel of size (one em is one pixel): baseline to baseline, and top of a line to its baseline.
  virtual float lineHeight() const = 0;
  virtual float ascent() const = 0;
  /// The advance of a code point per pixel of size; 0 when the face lacks it (space has one).
  virtual float Advance(uint32_t codepoint) const = 0;
  /// Renders a code point at `pixels` size into `out` (reusing its storage); false when the face lacks it or
  /// the glyph cannot be drawn.
  virtual bool Render(uint32_t codepoint, float pixels, Image& out) = 0;

  /// Opens a font file through the installed rasteriser; null with `why` set when it is missing, unreadable
  /// or not a usable font, or when no rasteriser is installed.
  static std::unique_ptr<FontFace> Open(const std::string& path, std::string& why);
  using Opener = std::unique_ptr<FontFace> (*)(const std::string& path, std::string& why);
  /// The engine installs its rasteriser at start-up (the platform links none).
  static void SetOpener(Opener opener);
};
