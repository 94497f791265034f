/*
 * Reads the system's real-time clock as seconds since 1970 and nanoseconds within the second.
 */
#include <time.h>

#include "platform/clock.h"

namespace benchmk::platform {

RealTime ReadRealTime() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec)};
}

}  // namespace benchmk::platform
