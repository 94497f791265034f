#include "platform/clock.h"

#include <cstdint>
#include <limits>

namespace benchmk::platform {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

}  // namespace

ClockReading ClockReadingAt(RealTime now) {
  // Days and seconds of the day, rounded toward the past for times before the epoch.
  std::int64_t days = now.seconds / kSecondsPerDay;
  std::int64_t of_day = now.seconds % kSecondsPerDay;
  // Division truncates toward zero: second -1 gives day 0 and -1, corrected here to day -1,
  // 23:59:59.
  if (of_day < 0) {
    of_day += kSecondsPerDay;
    --days;
  }
  constexpr std::int64_t kFirstDay = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kLastDay = std::numeric_limits<std::int32_t>::max();
  // Clamped so that the cast to 32 bits below cannot change the value.
  days = days < kFirstDay ? kFirstDay : days > kLastDay ? kLastDay : days;
  const auto seconds = static_cast<int>(of_day);
  return {seconds / 3600, seconds / 60 % 60, seconds % 60,
          static_cast<int>(now.nanoseconds / 10'000'000), static_cast<std::int32_t>(days)};
}

}  // namespace benchmk::platform
