// Font files come from outside the game: damaged ones never crash it and fall back to the built-in face, and
// the faces that load keep the metrics the game's layouts were made with.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Font.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path dir = fs::path(::testing::TempDir()) / "th-fonts";
  fs::create_directories(dir);
  const std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

/// Damaged copies of a font file: cut short at a few lengths, and `mutants` copies with one byte changed, half
/// of them in the table directory and the first tables, half anywhere.
std::vector<std::pair<std::string, std::vector<uint8_t>>> Damaged(const std::vector<uint8_t>& font, int mutants) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  for (size_t cut : {size_t(0), size_t(11), size_t(12), size_t(100), size_t(400), font.size() / 2, font.size() - 1})
    out.emplace_back("cut at " + std::to_string(cut), std::vector<uint8_t>(font.begin(), font.begin() + long(cut)));
  uint64_t seed = 299;
  const auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed >> 33;
  };
  for (int i = 0; i < mutants; ++i) {
    std::vector<uint8_t> m = font;
    const size_t at = i % 2 ? next() % m.size() : next() % std::min<size_t>(m.size(), 4096);
    m[at] = uint8_t(i % 3 == 0 ? 0xFF : i % 3 == 1 ? 0x00 : m[at] ^ (1u << (next() % 8)));
    out.emplace_back("byte " + std::to_string(at) + " set to " + std::to_string(m[at]), std::move(m));
  }
  return out;
}

TEST(FontFile, DamagedFilesLoadOrFallBackToTheBuiltInFaceWithALogLine) {
  const fs::path seed = fs::path(TH_TEST_DIR) / ".." / "fuzz" / "corpus" / "font" / "tiny.ttf";
  struct Base {
    std::string path;
    int mutants;
  };
  for (const Base& base : {Base{seed.string(), 200}, Base{kSans, 150}}) {
    const std::vector<uint8_t> font = Bytes(base.path);
    ASSERT_GT(font.size(), 12u) << base.path;
    int fellBack = 0;
    for (const auto& [what, bytes] : Damaged(font, base.mutants)) {
      SCOPED_TRACE(base.path + ", " + what);
      const std::string path = Write("damaged.ttf", bytes);
      Log::TakeNew();
      const std::unique_ptr<Font> f = Font::LoadOrBuiltIn(path, "Damaged", false);
      ASSERT_NE(f, nullptr);
      const std::vector<std::string> log = Log::TakeNew();
      if (f->builtIn()) {
        ++fellBack;
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("Font file missing or unreadable, using the built-in face: " + path + " (", 0), 0u)
            << log[0];
      } else {
        EXPECT_TRUE(log.empty());
      }
      // Whichever face it is, text lays out and draws from the atlas.
      EXPECT_GT(f->Measure("AB g", 20).y, 0);
      Font::Placed g;
      if (f->Place('A', 20, g)) EXPECT_TRUE(g.u0 >= 0 && g.u1 <= 1 && g.v0 >= 0 && g.v1 <= 1);
    }
    EXPECT_GE(fellBack, 7) << "every cut file falls back";
  }
}

// What is not a font file at all (a FIFO, a device, a folder) is refused at once, never waited on or read.
TEST(FontFile, AFifoOrADeviceFallsBackAtOnce) {
  const fs::path fifo = fs::path(::testing::TempDir()) / "th-fonts-fifo.ttf";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {fifo.string(), std::string("/dev/zero"), std::string("/dev")}) {
    SCOPED_TRACE(path);
    Log::TakeNew();
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<Font> f = Font::LoadOrBuiltIn(path, "Planted", false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->builtIn());
    const std::vector<std::string> log = Log::TakeNew();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("(the file is not a regular file)"), std::string::npos) << log[0];
  }
  fs::remove(fifo);
}

// FreeType reads the faces with the metrics of the rasteriser before it: a laid-out screen does not move.
TEST(FontFile, SystemFacesKeepTheirMetrics) {
  struct Case {
    bool bold;
    const char* text;
    float width;  // at 24 pixels
  };
  for (const Case& c : {Case{false, "Score: 1,450", 152.168f}, Case{false, "Tilt Highway", 148.7344f},
                        Case{false, "Wg\xe2\x82\xac\xe2\x80\xa6", 78.2344f}, Case{true, "Score: 1,450", 169.9805f},
                        Case{true, "Tilt Highway", 169.2422f}}) {
    SCOPED_TRACE(c.text);
    const Font* f = Font::Get(c.bold);
    ASSERT_FALSE(f->builtIn()) << "the DejaVu faces are installed by scripts/setup";
    EXPECT_NEAR(f->LineHeight(1), 1.164062f, 1e-5f);
    EXPECT_NEAR(f->Ascent(1), 0.928223f, 1e-5f);
    EXPECT_NEAR(f->Measure(c.text, 24).x, c.width, 1e-3f);
    // A glyph's box is the letter's: 'A' at the 18-pixel bake stands on the baseline, 14 pixels high.
    Font::Placed g;
    ASSERT_TRUE(f->Place('A', 18, g));
    EXPECT_NEAR(g.y0, -14, 1e-4f);
    EXPECT_NEAR(g.y1, 0, 1e-4f);
  }
}

}  // namespace
