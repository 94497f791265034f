// The real calls of the platform table that read the clock.
//
// The local time of day is the real-time clock's reading moved by the UTC
// offset of the system's zone. The offset is looked up once, at program
// start: the lookup reads the zone setting and its file, which must not
// happen inside a timed stretch, and a change of offset during the run
// (summer time starting or ending) must not move a stretch by an hour.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace benchmk::platform {

// The real-time clock: seconds and nanoseconds since the epoch.
RealTime ReadRealTime();

// Looks up the UTC offset in force now (through the table's read_real_time)
// and keeps it for every later ReadClock.
void FixUtcOffset();

// The UTC offset, in seconds east, of the system's zone at `seconds` since the
// epoch: the zone setting is read by this call.
std::int64_t UtcOffsetAt(std::int64_t seconds);

// The time of day of the table's read_real_time at the kept UTC offset.
ClockReading ReadClock();

// The time of day at `now` in a zone `utc_offset` seconds east of UTC,
// hundredths truncated.
ClockReading TimeOfDayAt(RealTime now, std::int64_t utc_offset);

}  // namespace benchmk::platform
