// Names for high scores: what the name box takes, the store remembers and the boards list.
#include <gtest/gtest.h>

#include <string>

#include "platform/PlayerNames.h"
#include "platform/PrefsFormat.h"

namespace {
std::string Times(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, four bytes
}  // namespace

TEST(PlayerNames, AreCleanedAndCutAtWholeCharacters) {
  struct Case {
    std::string raw, name;
  };
  const Case cases[] = {
      {"Ada L", "Ada L"},
      {Times("x", 20), Times("x", 16)},
      {Times(kGrin, 20), Times(kGrin, 16)},
      {Times("\xC3\xA9", 17), Times("\xC3\xA9", 16)},  // é, two bytes
      {"ab" + kGrin.substr(0, 3), "ab"},                // a cut character
      {"\x80x\xBF", "x"},                               // stray continuation bytes
      {"a\xC0\xAF" "b", "ab"},                          // an overlong '/'
      {"a\xED\xA0\x80" "b", "ab"},                      // a surrogate
      {"a\xF4\x90\x80\x80" "b", "ab"},                  // past U+10FFFF
      {"a\tb\x7F" "c\xC2\x85" "d\r\n", "abcd"},         // control characters, C1 included
      {"a\xEF\xBF\xBD" "b", "ab"},                      // U+FFFD: bytes lost on the way
  };
  for (const Case& c : cases) {
    const std::string name = names::Clean(c.raw);
    EXPECT_EQ(name, c.name) << c.raw;
    EXPECT_TRUE(prefs::IsUtf8(name)) << c.raw;
  }
}

TEST(PlayerNames, AnEntryKeepsTheNameWithoutSpacesAtItsEnds) {
  EXPECT_EQ(names::ForEntry("  Ada L "), "Ada L");
  EXPECT_EQ(names::ForEntry("   "), "Player");
  EXPECT_EQ(names::ForEntry("\x80\t"), "Player");
  EXPECT_EQ(names::ForEntry(" " + Times("x", 20)), Times("x", 15));  // the space counts in the box too
}

TEST(PlayerNames, TypingStopsAtTheLimitAndBackspaceTakesAWholeCharacter) {
  std::string name = "Bo";
  names::Append(name, Times(kGrin, 10));
  names::Append(name, "\xC3");  // half a character typed: nothing
  names::Append(name, "1234567");
  EXPECT_EQ(name, "Bo" + Times(kGrin, 10) + "1234");
  names::EraseLast(name);
  EXPECT_EQ(name, "Bo" + Times(kGrin, 10) + "123");
  for (int i = 0; i < 3; ++i) names::EraseLast(name);
  names::EraseLast(name);
  EXPECT_EQ(name, "Bo" + Times(kGrin, 9));
  for (int i = 0; i < 20; ++i) names::EraseLast(name);
  EXPECT_EQ(name, "");
}
