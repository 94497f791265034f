#include "platform/clock.h"

#include <time.h>

namespace benchmk::platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Seconds east of UTC; 0 until FixUtcOffset has run.
std::int64_t utc_offset = 0;

}  // namespace

RealTime ReadRealTime() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec)};
}

void FixUtcOffset() {
  // The C library reads the zone setting here, and only here.
  ::tzset();
  const auto now = static_cast<time_t>(Current().read_real_time().seconds);
  struct tm local {};
  utc_offset = ::localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
}

ClockReading ReadClock() { return TimeOfDayAt(Current().read_real_time(), utc_offset); }

ClockReading TimeOfDayAt(RealTime now, std::int64_t offset) {
  std::int64_t of_day = (now.seconds + offset) % kSecondsPerDay;
  if (of_day < 0) of_day += kSecondsPerDay;
  const auto seconds = static_cast<int>(of_day);
  return {seconds / 3600, seconds / 60 % 60, seconds % 60,
          static_cast<int>(now.nanoseconds / 10'000'000)};
}

}  // namespace benchmk::platform
