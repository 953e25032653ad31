/*
 * NameProblem walks the name one code point at a time, stopping at the first invalid sequence or
 * control character, and judges the exact length and the spaces once the walk is done. Length
 * counts code points, not bytes or visible glyphs.
 */
#include "server/PlayerName.h"

#include <cstdint>

namespace {
constexpr size_t kMaxCharacters = 24;

// The next code point of `s` from `i` (moved past it), or nothing when the bytes are not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<uint32_t> NextCodePoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  // The lead byte's high bits give the length; 0 marks a continuation byte or an impossible lead.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > s.size()) return std::nullopt;
  // Keeps the lead's payload bits: for E2 82 AC, E2 & 0F is 2, and two rounds of six bits make
  // 20AC.
  uint32_t cp = length == 1 ? lead : lead & (0x7f >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(i + k) & 0x3f);
  }
  // Indexed by length: C0 80 decodes to 0, below 0x80, so this overlong form is refused.
  static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return std::nullopt;
  i += length;
  return cp;
}

bool Control(uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202a && cp <= 0x202e) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xfeff;
}

bool Space(uint32_t cp) { return cp == ' ' || cp == 0xa0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200b); }
}  // namespace

std::optional<std::string> NameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  // A code point takes at most 4 bytes, so more than 96 bytes is too long without decoding.
  if (name.size() > kMaxCharacters * 4) return "the name is longer than 24 characters";
  size_t count = 0;
  bool onlySpaces = true, spaceFirst = false, spaceLast = false;
  for (size_t i = 0; i < name.size();) {
    std::optional<uint32_t> cp = NextCodePoint(name, i);
    if (!cp) return "the name is not valid UTF-8";
    if (Control(*cp)) return "the name holds a control character";
    bool space = Space(*cp);
    if (count == 0) spaceFirst = space;
    spaceLast = space;
    onlySpaces = onlySpaces && space;
    ++count;
  }
  if (count > kMaxCharacters) return "the name is longer than 24 characters";
  if (onlySpaces) return "the name is only spaces";
  if (spaceFirst || spaceLast) return "the name starts or ends with a space";
  return std::nullopt;
}
