#pragma once
/// The boards' periods in UTC: a day from midnight, a week from Monday's midnight.
#include <cstdint>
#include <optional>
#include <string>

#include "server/Storage.h"

/// The start of the period that holds `when` (seconds since 1970); 0 for all time.
int64_t PeriodStart(Period period, int64_t when);
/// "all", "week" or "day"; nothing for any other text.
std::optional<Period> ParsePeriod(const std::string& text);
/// `when` as "2027-01-04T05:54:42Z".
std::string IsoDate(int64_t when);
