/*
 * Computes period boundaries by plain arithmetic on UTC days of 86400 seconds, and formats times
 * in UTC.
 */
#include "server/Periods.h"

#include <ctime>

int64_t PeriodStart(Period period, int64_t when) {
  constexpr int64_t day = 86400;
  // Division truncates toward zero, so negative times are shifted to round down: -1 falls in day
  // -1, not day 0.
  int64_t days = when >= 0 ? when / day : (when - day + 1) / day;
  switch (period) {
    case Period::All:
      return 0;
    case Period::Day:
      return days * day;
    // Day 0 gives 3 and goes back to day -3; day 4, a Monday, gives 0 and stays.
    case Period::Week:
      // 1 January 1970 was a Thursday: three days after a Monday.
      return (days - ((days + 3) % 7 + 7) % 7) * day;
  }
  return 0;
}

std::optional<Period> ParsePeriod(const std::string& text) {
  if (text == "all") return Period::All;
  if (text == "week") return Period::Week;
  if (text == "day") return Period::Day;
  return std::nullopt;
}

std::string IsoDate(int64_t when) {
  std::time_t t = static_cast<std::time_t>(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
