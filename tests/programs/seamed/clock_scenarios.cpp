// Runs whose clock is fixed, so that their output is always the same, or
// whose real-time clock is replaced below the conversion to local time.
#ifndef _WIN32
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <thread>

#include "common_seams.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

using platform::Current;

Registration fixed_clock("fixed-clock", [] { Current().read_clock = FixedClock; });

// Every reading takes 20 ms: the run is reliably still going when a signal
// is sent to it a little after its start.
Registration slow_clock("slow-clock", [] {
  Current().read_clock = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return FixedClock();
  };
});

// A real-time clock that starts a few seconds before a change of the zone's
// UTC offset and moves on by a quarter of a second at every reading, so the
// change falls inside a test: every stretch is 0,25 s long whatever the offset.
std::int64_t quarter_seconds = 0;
platform::RealTime QuarterSecondSteps() {
  const std::int64_t now = quarter_seconds++;
  return {now / 4, now % 4 * 250'000'000};
}

// 2026-03-29 01:00 UTC and 2026-10-25 01:00 UTC: summer time starts and ends
// in central Europe. The first reading fixes the offset at start.
constexpr std::int64_t kSummerTimeStarts = 1'774'746'000;
constexpr std::int64_t kSummerTimeEnds = 1'792'890'000;

Registration summer_time_starts("summer-time-starts", [] {
  quarter_seconds = (kSummerTimeStarts - 5) * 4;
  Current().read_real_time = QuarterSecondSteps;
});
Registration summer_time_ends("summer-time-ends", [] {
  quarter_seconds = (kSummerTimeEnds - 5) * 4;
  Current().read_real_time = QuarterSecondSteps;
});

#ifndef _WIN32
// The real-time clock read by a system call of its own, which a trace of the
// run shows (the usual call is answered without entering the kernel).
Registration visible_clock("visible-clock", [] {
  Current().read_real_time = [] {
    struct timespec now {};
    ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
    return platform::RealTime{now.tv_sec, now.tv_nsec};
  };
});
#endif

}  // namespace
}  // namespace benchmk::seamed
