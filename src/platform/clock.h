// The real calls of the platform table that read the clock.
//
// A reading is the real-time clock's, given as a date and a time of day in
// UTC. The program shows only differences of readings, so no zone is looked
// up: nothing of the system's zone setting is read, and a change of the
// local offset (summer time starting or ending) moves no stretch.
#pragma once

#include "platform/platform.h"

namespace benchmk::platform {

// The real-time clock: seconds and nanoseconds since the epoch.
RealTime ReadRealTime();

// The full reading of the table's read_real_time.
ClockReading ReadClock();

// The date and time of day of `now` in UTC, hundredths truncated. A date
// beyond the range of ClockReading::days is held at its end.
ClockReading ClockReadingAt(RealTime now);

}  // namespace benchmk::platform
