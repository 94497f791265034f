// Runs whose clock is fixed, so that their output is always the same, or
// whose real-time clock is replaced, read through the conversion to a full
// reading that the real clock goes through.
#if BENCHMK_HAVE_SYS_CLOCK_GETTIME
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common_seams.h"
#include "platform/clock.h"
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

// A real-time clock that starts a few seconds before a given moment and moves
// on by a quarter of a second at every reading, so that the moment falls
// inside a test: every stretch is 0,25 s long, whatever happens at it.
std::int64_t quarter_seconds = 0;
platform::ClockReading QuarterSecondSteps() {
  const std::int64_t now = quarter_seconds++;
  return platform::ClockReadingAt({now / 4, now % 4 * 250'000'000});
}

void QuarterSecondsFrom(std::int64_t seconds_before_moment) {
  quarter_seconds = seconds_before_moment * 4;
  Current().read_clock = QuarterSecondSteps;
}

// 2026-03-29 01:00 UTC and 2026-10-25 01:00 UTC: summer time starts and ends
// in central Europe. 2026-12-31 24:00 UTC: midnight, and a new year.
constexpr std::int64_t kSummerTimeStarts = 1'774'746'000;
constexpr std::int64_t kSummerTimeEnds = 1'792'890'000;
constexpr std::int64_t kNewYear = 1'798'761'600;

Registration summer_time_starts("summer-time-starts",
                                [] { QuarterSecondsFrom(kSummerTimeStarts - 5); });
Registration summer_time_ends("summer-time-ends", [] { QuarterSecondsFrom(kSummerTimeEnds - 5); });
Registration across_midnight("across-midnight", [] { QuarterSecondsFrom(kNewYear - 5); });

// A clock that moves on half a second at every reading; test 1's reference
// loop takes a whole second, and during its operation loop the clock is set
// back one second: test 1's stretches are 0,50 - 1,00 and 1,00 seconds.
int readings = 0;
platform::ClockReading SetBackInTestOne() {
  ++readings;
  constexpr std::int64_t kNoon = kNewYear - std::int64_t{12} * 3600;  // 2026-12-31 12:00 UTC
  std::int64_t half_seconds = 2 * kNoon + readings;                   // reading 1 is test 1's T1
  if (readings >= 2) half_seconds -= 2;                               // set back 1 s before T2
  if (readings >= 3) ++half_seconds;  // the reference loop's second half
  return platform::ClockReadingAt({half_seconds / 2, half_seconds % 2 * 500'000'000});
}
Registration clock_set_back("clock-set-back", [] { Current().read_clock = SetBackInTestOne; });

// The real-time clock read by a system call of its own, which a trace of the
// run shows (the usual call is answered without entering the kernel). Where
// the system has no such call, the scenario says so and ends with 77, which
// the trace's script takes as its reason to skip.
Registration visible_clock("visible-clock", [] {
#if BENCHMK_HAVE_SYS_CLOCK_GETTIME
  Current().read_clock = [] {
    struct timespec now {};
    ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
    return platform::ClockReadingAt({now.tv_sec, now.tv_nsec});
  };
#else
  std::fputs("no syscall(SYS_clock_gettime) in this build: the clock cannot be read by a "
             "system call of its own\n",
             stderr);
  std::exit(77);
#endif
});

}  // namespace
}  // namespace benchmk::seamed
