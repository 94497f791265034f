/*
 * Turns a clock reading into digit characters plus a day number, and computes with stamps by
 * reading those digits back.
 */
#include "driver/time_of_day.h"

#include "platform/platform.h"

namespace benchmk::driver {

namespace {

// Needs a value from 0 to 99: 7 gives 07, while 100 would give a first character past 9.
void StoreTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
}

std::int32_t TwoDigits(const char* at) { return (at[0] - '0') * 10 + (at[1] - '0'); }

}  // namespace

void ReadTimeOfDay(TimeOfDay& stamp) {
  const platform::ClockReading now = platform::Current().read_clock();
  StoreTwoDigits(stamp.digits + 0, now.hours);
  StoreTwoDigits(stamp.digits + 2, now.minutes);
  StoreTwoDigits(stamp.digits + 4, now.seconds);
  StoreTwoDigits(stamp.digits + 6, now.hundredths);
  stamp.day = now.days;
}

std::int32_t HundredthsSinceMidnight(const TimeOfDay& stamp) {
  return TwoDigits(stamp.digits + 0) * 360'000 + TwoDigits(stamp.digits + 2) * 6'000 +
         TwoDigits(stamp.digits + 4) * 100 + TwoDigits(stamp.digits + 6);
}

std::int64_t HundredthsBetween(const TimeOfDay& from, const TimeOfDay& to) {
  const std::int64_t days = std::int64_t{to.day} - from.day;
  // From 23:59:59.50 to 00:00:00.25 on the next day this is 8,640,000 + 25 - 8,639,950 = 75
  // hundredths.
  return days * kHundredthsPerDay + HundredthsSinceMidnight(to) - HundredthsSinceMidnight(from);
}

}  // namespace benchmk::driver
