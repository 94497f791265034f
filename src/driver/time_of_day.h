// Time stamps of the local clock, in the form the result line works from.
#pragma once

#include <cstdint>

namespace benchmk::driver {

// A day of the time-of-day clock, in hundredths of a second.
inline constexpr std::int32_t kHundredthsPerDay = 8'640'000;

// Eight digit characters: hours, minutes, seconds and hundredths, two each.
struct TimeOfDay {
  char digits[8];
};

// Stores the current local time of day, hundredths truncated.
void ReadTimeOfDay(TimeOfDay& stamp);

// HH * 360,000 + MM * 6,000 + SS * 100 + hh; exact for any two-digit groups.
std::int32_t HundredthsSinceMidnight(const TimeOfDay& stamp);

}  // namespace benchmk::driver
