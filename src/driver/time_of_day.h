// Time stamps of the clock, in the form the result line works from.
#pragma once

#include <cstdint>

namespace benchmk::driver {

// A day of the time-of-day clock, in hundredths of a second.
inline constexpr std::int32_t kHundredthsPerDay = 8'640'000;

// Eight digit characters: hours, minutes, seconds and hundredths, two each;
// and the date of the reading, so that two stamps differ by the time that
// passed between them, across midnight too.
struct TimeOfDay {
  char digits[8];
  std::int32_t day;  // whole days since 1970-01-01
};

// Stores the clock's current reading, hundredths truncated.
void ReadTimeOfDay(TimeOfDay& stamp);

// HH * 360,000 + MM * 6,000 + SS * 100 + hh; exact for any two-digit groups.
std::int32_t HundredthsSinceMidnight(const TimeOfDay& stamp);

// The stretch from `from` to `to` in hundredths, date included: negative when
// the clock was set back between them. Exact for any two stamps (at most
// 2^32 days apart, well inside 64 bits).
std::int64_t HundredthsBetween(const TimeOfDay& from, const TimeOfDay& to);

}  // namespace benchmk::driver
