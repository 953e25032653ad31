#pragma once
/// The scenario console: follows a script of commands against the real game, on the headless backend or in
/// the window.
/// Exit status 0 when every command ran and every expectation held, 1 at the first failed `expect` or
/// `until`, 2 for a malformed script or an unknown path, class, member or operation.
#include <string>

class Engine;
class Backend;

/// `path` is a script file, or "-" for standard input. The environment variable TH_FUZZ_MAX_FRAMES, when set,
/// caps the frames the whole script may run (`frames`, `until`); past it the script ends with status 2.
int RunScenario(Engine& engine, Backend& backend, const std::string& path);
