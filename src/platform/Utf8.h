#pragma once
/// Reading UTF-8 strictly, for text that comes from outside (typing, files) and must be kept well formed.
#include <cstddef>
#include <string_view>

namespace utf8 {
/// Length in bytes of the well-formed sequence that starts at `s[i]`, its code point in `codePoint`; 0 when
/// none starts there (a stray or missing continuation byte, a cut sequence, an overlong form, a surrogate or
/// a code point past U+10FFFF).
size_t WellFormedAt(std::string_view s, size_t i, char32_t& codePoint);
}  // namespace utf8
