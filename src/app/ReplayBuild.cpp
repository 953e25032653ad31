/*
 * Turns the surroundings of a run into values that a replay header stores and a later process
 * compares. The build id and the asset hash are worked out on first use and kept in function-local
 * statics, so files changed while the program runs go unnoticed. Settings travel as text:
 * SettingsText writes it and ApplySettings reads it back, and both ask ShapesRun, so a key that
 * one leaves out the other refuses.
 */
#include "app/ReplayBuild.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "BuildCommit.h"
#include "engine/AssetDir.h"
#include "game/SceneTable.h"
#include "platform/Settings.h"

namespace replay {
namespace {
constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull, kFnvPrime = 0x100000001b3ull;
// FNV-1a step over a run of bytes. The hash so far goes in and the new one comes out, so calls
// chain and their order matters.
uint64_t Fnv(uint64_t h, std::string_view bytes) {
  for (char c : bytes) h = (h ^ uint8_t(c)) * kFnvPrime;
  return h;
}

/// Settings that say where things go or how the window looks: they differ between machines, not runs.
bool ShapesRun(std::string_view key) {
  return key != "services.db_path" && key != "services.player_name" && !key.starts_with("video.") &&
         !key.starts_with("ui.");
}

std::string Arithmetic() {
  std::string flags = "contract-off";
#if defined(__x86_64__)
  flags += " x86-64";
#elif defined(__aarch64__)
  flags += " aarch64";
#elif defined(__wasm__)
  flags += " wasm";
#endif
#if defined(__FMA__)
  flags += " fma";
#endif
#if defined(__AVX2__)
  flags += " avx2";
#endif
#if defined(__FAST_MATH__)
  flags += " fast-math";
#endif
  return flags;
}
}  // namespace

const std::string& BuildId() {
  static const std::string id = std::string("commit=") + TH_COMMIT + " compiler=" +
#if defined(__clang__)
                                "clang-" +
#else
                                "gcc-" +
#endif
                                __VERSION__ + " arith=" + Arithmetic();
  return id;
}

uint64_t AssetsHash() {
  static const uint64_t hash = [] {
    namespace fs = std::filesystem;
    const fs::path root = AssetDir();
    std::vector<fs::path> files;
    // With an error code the walk ends at the first failure instead of throwing, and the files
    // found up to then are still hashed.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified and may differ between machines; without the sort equal
    // folders could hash differently.
    std::sort(files.begin(), files.end());
    uint64_t h = kFnvOffset;
    for (const fs::path& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The path is taken relative to the root with forward slashes, so where the assets are
      // installed does not change the hash.
      h = Fnv(Fnv(h, f.lexically_relative(root).generic_string()), bytes);
      h = Fnv(h, std::to_string(bytes.size()));
    }
    return h;
  }();
  return hash;
}

std::string SettingsText() {
  std::string text;
  for (const auto& [key, value] : Settings::All())
    if (ShapesRun(key)) text += key + "=" + value + "\n";
  return text;
}

bool ApplySettings(const std::string& text, std::string& error) {
  size_t at = 0;
  while (at < text.size()) {
    // A last line without a newline ends at the end of the text.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, end - at);
    const size_t eq = line.find('=');
    const std::string_view key = line.substr(0, eq);
    // The check comes before Set, but lines before a refused one stay applied. The split is at the
    // first '=', so a value may hold more of them.
    if (eq == std::string_view::npos || !Settings::Known(key) || !ShapesRun(key)) {
      error = "another build's settings (" + std::string(key.substr(0, 64)) + ")";
      return false;
    }
    Settings::Set(key, line.substr(eq + 1));
    at = end + 1;
  }
  return true;
}

int LevelOfScene(int scene) {
  switch (scene) {
    case scene::kAutoMode: return 1;
    case scene::kTaxiMode: return 2;
    case scene::kPoliticianMode: return 3;
    case scene::kAmbulanceMode: return 4;
    default: return 0;
  }
}
}  // namespace replay
