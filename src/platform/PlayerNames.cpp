/*
 * Edits player names as UTF-8 by whole characters: Append filters and limits what enters, Clean
 * applies it to an empty name, and ForEntry also trims outer spaces.
 */
#include "platform/PlayerNames.h"

#include "platform/Utf8.h"

namespace names {
namespace {
// Control characters, and the replacement character that stands for bytes lost before the name got here.
bool Unwanted(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFFFD; }

size_t Characters(std::string_view s) {
  size_t n = 0;
  // Continuation bytes (10xxxxxx) are not counted, so C3 A9 adds one.
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
}  // namespace

void Append(std::string& name, std::string_view typed) {
  size_t count = Characters(name);
  char32_t cp;
  // A malformed byte advances by one to find the next valid start; an unwanted character is
  // skipped whole.
  for (size_t i = 0, n; i < typed.size() && count < kMaxCharacters; i += n ? n : 1) {
    n = utf8::WellFormedAt(typed, i, cp);
    if (n == 0 || Unwanted(cp)) continue;
    name.append(typed.substr(i, n));
    ++count;
  }
}

std::string Clean(std::string_view raw) {
  std::string name;
  Append(name, raw);
  return name;
}

std::string ForEntry(std::string_view raw) {
  const std::string name = Clean(raw);
  const size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  return first == std::string::npos ? "Player" : name.substr(first, last - first + 1);
}

void EraseLast(std::string& name) {
  while (!name.empty()) {
    const bool lead = (static_cast<unsigned char>(name.back()) & 0xC0) != 0x80;
    // Pops through the lead byte: E2 82 AC takes three rounds.
    name.pop_back();
    if (lead) break;
  }
}
}  // namespace names
