/*
 * Decodes one UTF-8 sequence: the lead byte sets the length and smallest allowed value, then the
 * continuation bytes add six bits each.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace utf8 {

size_t WellFormedAt(std::string_view s, size_t i, char32_t& codePoint) {
  if (i >= s.size()) return 0;
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t extra;
  char32_t cp, min;
  if (c < 0x80) { codePoint = c; return 1; }
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
  else return 0;
  // The subtraction cannot wrap, since `i` is below the size here.
  if (s.size() - i <= extra) return 0;  // cut short
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // For example, C0 AF decodes to 0x2F, below `min` 0x80.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // Written only on success; a 0 return leaves it untouched.
  codePoint = cp;
  return extra + 1;
}

}  // namespace utf8
