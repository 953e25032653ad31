#pragma once
/// Controls of the stand-in services and tools that the scenario console and the command line reach:
/// each subsystem fills in its own entry when it is installed; an empty entry means the tool is absent.
#include <functional>
#include <string>

struct DevHooks {
  /// Behaviour of the demo advert network: "fill", "empty", "fail-show"; "close" closes the advert on screen;
  /// "tap-close" presses its close control during the next frame, as the player's finger does.
  std::function<bool(const std::string& command)> ads;
  /// The full-screen advert: "none" (none on screen), "up" (its countdown runs) or "done" (its close control
  /// works, or the video has earned its reward).
  std::function<std::string()> advertState;
  /// Whether a stand-in service's full-screen view (an advert, the leaderboard) covers the game.
  std::function<bool()> overlayOnScreen;
  /// Closes that view as the player's close control does, once it works (an advert's after its countdown).
  std::function<void()> closeOverlay;
  /// Outcome of the next game-services sign-in: "ok", "fail" or "never".
  std::function<bool(const std::string& outcome)> signin;
  /// Lets the autopilot drive (and work the menus) or stops it.
  std::function<void(bool on)> autopilot;
  /// Whole-run invariant checks: `runChecks(true, …)` starts them; `runChecks(false, summary)` stops them and
  /// returns what the whole run should have shown and did not ("" when it did), with what was checked in
  /// `summary`.
  std::function<std::string(bool on, std::string& summary)> runChecks;
  /// The first breach of a checked invariant since the checks started, or "".
  std::function<std::string()> runBreach;
  /// Writes every run from now on to this folder as it ends ("" stops it).
  std::function<void(const std::string& dir)> record;
  /// Checks of the adverts and dialogs over the game (`check screens on|off`): stopping writes what was
  /// seen to `summary`; `screenBreach` is their first breach, or "".
  std::function<void(bool on, std::string& summary)> screenChecks;
  std::function<std::string()> screenBreach;
  /// Writes the last captured screen to a PNG file; returns why it could not, or "".
  std::function<std::string(const std::string& path)> screenshot;

  static DevHooks& Get();
};
