#pragma once
/// The names players go by on the boards: 1 to 24 characters of valid UTF-8, no control characters, not
/// only spaces, no space at either end.
#include <optional>
#include <string>

/// Why `name` cannot be a player's name; nothing when it can.
std::optional<std::string> NameProblem(const std::string& name);
