#include <windows.h>

#include "platform/clock.h"

namespace benchmk::platform {

namespace {

// The system clock counts 100-nanosecond ticks since 1601-01-01 UTC.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;

std::int64_t TicksOf(const FILETIME& time) {
  return static_cast<std::int64_t>(std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
}

}  // namespace

RealTime ReadRealTime() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const std::int64_t ticks = TicksOf(now);
  return {ticks / kTicksPerSecond - kSecondsFrom1601To1970, ticks % kTicksPerSecond * 100};
}

std::int64_t UtcOffsetAt(std::int64_t seconds) {
  // The local time at that moment by the rules of the system's zone, less
  // the moment itself.
  const auto ticks =
      static_cast<std::uint64_t>((seconds + kSecondsFrom1601To1970) * kTicksPerSecond);
  const FILETIME utc_ticks{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  FILETIME local_ticks{};
  if (::FileTimeToSystemTime(&utc_ticks, &utc) == 0 ||
      ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) == 0 ||
      ::SystemTimeToFileTime(&local, &local_ticks) == 0) {
    return 0;
  }
  return (TicksOf(local_ticks) - TicksOf(utc_ticks)) / kTicksPerSecond;
}

}  // namespace benchmk::platform
