#pragma once
/// The engine's captured log. Diagnostic lines of the game go here as plain strings; the scenario console
/// reads them, the desktop build echoes them with `--verbose`.
#include <string>
#include <string_view>
#include <vector>

namespace Log {
void Write(std::string_view line);
/// Lines written since the previous call (oldest first); at most the last 8192 are kept.
std::vector<std::string> TakeNew();
/// Lines written since start (a frame that writes none is a frame without events).
unsigned long linesWritten();
/// Echo every line to standard error as well.
void SetEcho(bool echo);
}  // namespace Log
