#include <time.h>

#include "platform/clock.h"

namespace benchmk::platform {

RealTime ReadRealTime() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec)};
}

std::int64_t UtcOffsetAt(std::int64_t seconds) {
  // The C library reads the zone setting here, and only here.
  ::tzset();
  const auto when = static_cast<time_t>(seconds);
  struct tm local {};
  return ::localtime_r(&when, &local) != nullptr ? local.tm_gmtoff : 0;
}

}  // namespace benchmk::platform
