#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cstdio>
#include <new>
#include <system_error>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"

namespace {
/// A count or seed: digits only, within a long (the converter alone would take -5 or saturate 1e20).
const CLI::Validator kWholeNumber(
    [](std::string& s) {
      long v = 0;
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (s.empty() || s[0] == '-' || ec != std::errc() || end != s.data() + s.size())
        return std::string("must be a whole number from 0 to ") + std::to_string(LONG_MAX);
      return std::string();
    },
    "N");

/// Blocks from 128 KiB up (pixels, the GL driver's texture storage) get pages of their own, which go back to
/// the system when freed. Left to itself the allocator raises that bound to the largest block freed so far,
/// after which dropped pixel copies stay resident as holes in the heap.
void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}
}  // namespace

int main(int argc, char** argv) {
  KeepLargeBlocksApart();
  AppOptions o;
  CLI::App cli{"Tilt Highway: tilt to steer along an endless highway.", "tilt-highway"};
  cli.add_flag("--headless", o.headless, "run without a window (fixed frame time, frames back to back)");
  cli.add_option("--script", o.script, "follow a scenario script (FILE, or - for standard input)");
  cli.add_option("--scene", o.scene, "start in this scene (build index or name)");
  cli.add_option("--seed", o.seed, "seed of the random generator")->check(kWholeNumber);
  cli.add_option("--frames", o.frames, "exit after this many frames")->check(kWholeNumber);
  cli.add_option("--assets", o.assets, "folder of the game's data files (scenes, settings) instead of the one it ships with");
  cli.add_option("--prefs", o.prefs, "preference file to use instead of the user's data folder");
  cli.add_option("--screenshot", o.screenshot, "write the last frame to this PNG file on exit");
  cli.add_option("--set", o.settings, "override a setting (key=value)");
  cli.add_flag("--autopilot", o.autopilot, "let the autopilot drive and work the menus");
  cli.add_flag("--fullscreen", o.fullscreen, "start in full screen");
  cli.add_flag("--windowed", o.windowed, "start in a window");
  cli.add_flag("--verbose", o.verbose, "echo the game's log to standard error");
  cli.add_flag("--demo-report", o.demoReport, "print what happened when the game ends (with --autopilot)");
  cli.add_flag("--report-objects", o.reportObjects, "print the number of live objects at every scene change");
  cli.add_option("--replay", o.replay, "play a replay file (.thr) back in the window (Space pauses, 1/2/4 set the speed)");
  cli.add_flag("--verify", o.verify, "with --replay and --headless: play it back as fast as it goes and print whether it holds");
  cli.add_option("--max-frames", o.maxFrames, "with --verify: the longest replay to play (default an hour of frames)")->check(kWholeNumber);
  cli.add_option("--record", o.record, "write every run to this folder as a replay file when it ends");
  bool version = false;
  cli.add_flag("--version", version, "print the version and exit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help ends well; every other parse error is a usage error, which ends with 2 like every other one.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  // A verification reads only the replay: no script, scene or store of the user's goes with it.
  if (o.verify && (o.replay.empty() || !o.headless)) {
    std::fprintf(stderr, "tilt-highway: --verify needs --replay FILE and --headless\n");
    return 2;
  }
  if (!o.replay.empty() && (!o.script.empty() || !o.scene.empty() || !o.record.empty() || o.seed >= 0)) {
    std::fprintf(stderr, "tilt-highway: --replay plays the recorded run: no --script, --scene, --seed or --record with it\n");
    return 2;
  }
  if (!o.replay.empty() && o.headless && !o.verify) {
    std::fprintf(stderr, "tilt-highway: --replay --headless needs --verify (there is nothing to watch)\n");
    return 2;
  }
  if (version) {
    std::printf("tilt-highway %s\n", TH_VERSION);
    return 0;
  }
  try {
    return RunApp(o);
  } catch (const std::bad_alloc&) {
    // Most likely at the start, while the art and the first scene are made: said plainly, not as an abort.
    std::fprintf(stderr, "tilt-highway: out of memory\n");
    return 1;
  } catch (const std::system_error& e) {
    // A worker thread that cannot be started (no memory for its stack, a process limit reached).
    std::fprintf(stderr, "tilt-highway: out of memory or threads: %s\n", e.what());
    return 1;
  }
}
