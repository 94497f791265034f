// The conversion of the real-time clock into the full reading that the
// table's read_clock gives.
//
// A reading is the real-time clock's, given as a date and a time of day in
// UTC. The program shows only differences of readings, so no zone is looked
// up: nothing of the system's zone setting is read, and a change of the
// local offset (summer time starting or ending) moves no stretch.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace benchmk::platform {

// A reading of the real-time clock: seconds since the epoch (UTC) and the
// nanoseconds of the current second.
struct RealTime {
  std::int64_t seconds;
  std::int64_t nanoseconds;  // 0 to 999,999,999
};

// The date and time of day of `now` in UTC, hundredths truncated. A date
// beyond the range of ClockReading::days is held at its end. Each system's
// read_clock is this of its real-time clock.
ClockReading ClockReadingAt(RealTime now);

}  // namespace benchmk::platform
