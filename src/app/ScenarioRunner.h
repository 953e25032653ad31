#pragma once
/// The scenario console: follows a script of commands against the real game on the headless backend.
/// Exit status 0 when every command ran and every expectation held, 1 at the first failed `expect` or
/// `until`, 2 for a malformed script or an unknown path, class, member or operation.
#include <string>

class Engine;
class HeadlessBackend;

/// `path` is a script file, or "-" for standard input.
int RunScenario(Engine& engine, HeadlessBackend& backend, const std::string& path);
