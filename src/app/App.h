#pragma once
#include <string>
#include <vector>

struct AppOptions {
  bool headless = false;
  std::string script;
  std::string scene;
  long seed = -1;
  long frames = -1;
  std::string prefs;
  std::string assets;  ///< folder of the data files, when not the one beside the executable
  std::string screenshot;
  std::vector<std::string> settings;
  bool autopilot = false;
  bool fullscreen = false;
  bool windowed = false;
  bool verbose = false;
  bool reportObjects = false;  ///< print the live object count at every scene change
  bool demoReport = false;  ///< print what the autopilot did at the end
  std::string replay;       ///< a replay file to play back (in the window, or verified with `verify`)
  bool verify = false;      ///< play the replay back headless and print whether it holds
  long maxFrames = -1;      ///< the longest replay `verify` plays (-1: the default bound)
  std::string record;       ///< write every run to this folder as it ends
};

/// Runs the game (or a scenario script) and returns the process exit status.
int RunApp(const AppOptions& options);
