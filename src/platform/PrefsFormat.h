#pragma once
/// The text of a preference file: what the writer saves and how the reader takes it apart. The reader is
/// bounded (size and nesting) and drops a bad key alone; only a file that is not a whole preference file
/// is damaged as a whole.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace prefs {

using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value, std::less<>>;
/// Declared key types: key → holds an integer (false: holds a string).
using KeyTypes = std::map<std::string, bool, std::less<>>;

/// A store file is a few hundred bytes; anything near this is not one of ours.
inline constexpr size_t kMaxFileBytes = 1 << 20;
/// The file nests three levels deep; this leaves room and keeps the parser's recursion shallow.
inline constexpr int kMaxDepth = 16;

/// The check value a file carries for the compact text of its body.
uint64_t Checksum(std::string_view bodyText);

/// The whole file for `values`.
std::string Serialize(const Values& values);

/// Reads `text` into `out`. Returns why the file as a whole is unusable, or an empty string; a key of the
/// wrong type, of no type the store holds or out of range is left out and described in `dropped`.
std::string Parse(std::string_view text, const KeyTypes& declared, Values& out, std::vector<std::string>& dropped);

/// Whether `text` claims to be a preference file (a damaged one still carries its format's name).
bool LooksLikeOurs(std::string_view text);

bool IsUtf8(std::string_view s);
/// `s` with every byte that is not part of a UTF-8 sequence replaced by U+FFFD.
std::string ToUtf8(std::string_view s);

}  // namespace prefs
