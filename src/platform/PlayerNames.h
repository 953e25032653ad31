#pragma once
/// Names given to high scores. The name box takes, the store remembers and the boards list the same name:
/// at most `kMaxCharacters` whole characters of well-formed UTF-8, without control characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace names {
inline constexpr size_t kMaxCharacters = 16;

/// `raw` as a name: bytes that belong to no well-formed UTF-8 sequence, control characters and U+FFFD dropped,
/// cut after `kMaxCharacters` characters (never inside one).
std::string Clean(std::string_view raw);
/// The name as an entry keeps it: cleaned, without spaces at either end, "Player" when nothing is left.
std::string ForEntry(std::string_view raw);
/// Adds typed text to the end of a name, as much as fits (cleaned alike).
void Append(std::string& name, std::string_view typed);
/// Takes the last character off, all of its bytes.
void EraseLast(std::string& name);
}  // namespace names
