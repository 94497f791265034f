// Scenarios for the run sequence: a clock that steps by a known amount on
// every reading, so that each result line shows which readings framed it.
#include <cstdio>

#include "driver/time_of_day.h"
#include "platform/platform.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

int clock_reads = 0;

// Reading k (from 1) lies k * k hundredths after the previous one, starting
// from `start` hundredths after midnight.
int start_hundredths = 0;
int elapsed = 0;

platform::ClockReading SteppingClock() {
  ++clock_reads;
  elapsed += clock_reads * clock_reads;
  const int total = start_hundredths + elapsed;
  const int now = total % driver::kHundredthsPerDay;
  return {now / 360'000, now / 6'000 % 60, now / 100 % 60, now % 100,
          total / driver::kHundredthsPerDay};
}

// Tells the test how many times the clock was read, then ends as the program would.
void ExitReportingReads(int status) {
  char text[48];
  const int length = std::snprintf(text, sizeof text, "clock reads: %d\n", clock_reads);
  if (length > 0) {
    platform::RealServices().write(platform::kStandardError, text,
                                   static_cast<std::size_t>(length));
  }
  platform::RealServices().exit_process(status);
}

Registration stepping("stepping-clock", [] {
  start_hundredths = 10 * 360'000;
  platform::Current().read_clock = SteppingClock;
  platform::Current().exit_process = ExitReportingReads;
});

// The same clock, started just before midnight, so that a test runs across it.
Registration midnight("midnight-clock", [] {
  start_hundredths = driver::kHundredthsPerDay - 6'000;  // midnight falls inside test 9
  platform::Current().read_clock = SteppingClock;
  platform::Current().exit_process = ExitReportingReads;
});

}  // namespace
}  // namespace benchmk::seamed
