#include "platform/clock.h"

namespace benchmk::platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

// Seconds east of UTC; 0 until FixUtcOffset has run.
std::int64_t utc_offset = 0;

}  // namespace

void FixUtcOffset() { utc_offset = UtcOffsetAt(Current().read_real_time().seconds); }

ClockReading ReadClock() { return TimeOfDayAt(Current().read_real_time(), utc_offset); }

ClockReading TimeOfDayAt(RealTime now, std::int64_t offset) {
  std::int64_t of_day = (now.seconds + offset) % kSecondsPerDay;
  if (of_day < 0) of_day += kSecondsPerDay;
  const auto seconds = static_cast<int>(of_day);
  return {seconds / 3600, seconds / 60 % 60, seconds % 60,
          static_cast<int>(now.nanoseconds / 10'000'000)};
}

}  // namespace benchmk::platform
