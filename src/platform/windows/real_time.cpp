/*
 * Turns the system clock's tick count into seconds since 1970 and the nanoseconds left over.
 */
#include <windows.h>

#include "platform/clock.h"

namespace benchmk::platform {

namespace {

// The system clock counts 100-nanosecond ticks since 1601-01-01 UTC.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::int64_t TicksOf(const FILETIME& time) {
  // Widened before the shift: shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>(std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
}

}  // namespace

RealTime ReadRealTime() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const std::int64_t ticks = TicksOf(now);
  // 116444736000000005 ticks give 0 seconds and 500 nanoseconds.
  return {ticks / kTicksPerSecond - kSecondsFrom1601To1970, ticks % kTicksPerSecond * 100};
}

}  // namespace benchmk::platform
