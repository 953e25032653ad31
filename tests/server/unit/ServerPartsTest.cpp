// The score server's parsing of what comes from outside it: the verifier's output line and players' names.
#include <gtest/gtest.h>

#include "server/Periods.h"
#include "server/PlayerName.h"
#include "server/VerifyLine.h"

TEST(VerifyOutput, TheLastVerifyLineGivesTheVerdict) {
  // The log text and the earlier rejected line must both be passed over: level 2 and score 1234
  // stand only in the last line.
  auto v = ParseVerifyOutput(
      "loading level\nverify result=rejected level=1 score=1 run=ab reason=\"old\"\n"
      "verify result=verified level=2 scene=5 score=1234 claimed=1234 frames=10800 hashes=36/36 bot=no "
      "run=0123456789abcdef reason=\"\"\n");
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->verified);
  EXPECT_FALSE(v->bot);
  EXPECT_EQ(v->level, 2);
  EXPECT_EQ(v->score, 1234);
  EXPECT_EQ(v->runHash, "0123456789abcdef");

  // A rejection is a verdict too. This line has no newline at its end, and the escaped quotes in
  // its reason must come back as plain ones.
  auto r = ParseVerifyOutput(
      "verify result=rejected level=1 scene=3 score=10 claimed=99 frames=60 hashes=0/1 bot=no run=ab "
      "reason=\"score 10, not the \\\"99\\\" claimed\"");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->verified);
  EXPECT_EQ(r->reason, "score 10, not the \"99\" claimed");
}

TEST(VerifyOutput, ALineTheServerCannotTrustIsNoVerdict) {
  // Each entry breaks a different rule, among them an unknown result, trailing letters in a
  // number, level 0, a run that is not hex and a missing bot field. An empty reason is refused
  // only for a rejection; the verified line above has one.
  for (const char* output : {
           "",
           "verified\n",
           "verify result=maybe level=1 score=1 bot=no run=ab reason=\"\"",
           "verify result=verified level=1 score=12x bot=no run=ab reason=\"\"",
           "verify result=verified level=0 score=1 bot=no run=ab reason=\"\"",
           "verify result=verified level=1 score=1 bot=no run=not-hex reason=\"\"",
           "verify result=verified level=1 score=1 run=ab reason=\"\"",
           "verify result=rejected level=1 score=1 bot=no run=ab reason=\"\"",
           "verify result=rejected level=1 score=1 bot=no run=ab reason=\"unclosed",
       })
    EXPECT_FALSE(ParseVerifyOutput(output)) << output;
}

TEST(PlayerNames, OnlyPrintableUtf8OfTwentyFourCharactersAtMost) {
  // NameProblem gives a true value for a refused name. Quotes and semicolons are allowed, and the
  // alphabet up to x is exactly 24 characters.
  for (const char* good : {"Ann", "x'); DROP TABLE runs;--", "\xc3\xa9t\xc3\xa9", "\xf0\x9f\x9a\x97 go",
                           "abcdefghijklmnopqrstuvwx"})
    EXPECT_FALSE(NameProblem(good)) << good;
  // The byte sequences are an overlong form, a surrogate, a code point past U+10FFFF, a text
  // direction override and a cut-off character. The alphabet up to y makes 25.
  for (const char* bad : {"", "   ", " Ann", "Ann ", "A\tb", "A\x7f", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                          "\xe2\x80\xae", "abc\xc3", "abcdefghijklmnopqrstuvwxy"})
    EXPECT_TRUE(NameProblem(bad)) << bad;
}

TEST(BoardPeriods, DaysFromMidnightAndWeeksFromMonday) {
  const int64_t mondayNoon = 1799020800 + 12 * 3600;  // 2027-01-04 12:00 UTC, a Monday
  EXPECT_EQ(IsoDate(PeriodStart(Period::Day, mondayNoon)), "2027-01-04T00:00:00Z");
  EXPECT_EQ(IsoDate(PeriodStart(Period::Week, mondayNoon)), "2027-01-04T00:00:00Z");
  // Thirteen hours before Monday noon is Sunday 23:00, which still belongs to the week begun on 28
  // December, in the previous year.
  EXPECT_EQ(IsoDate(PeriodStart(Period::Week, mondayNoon - 13 * 3600)), "2026-12-28T00:00:00Z");
  EXPECT_EQ(PeriodStart(Period::All, mondayNoon), 0);
}
