// The clock as the platform layer gives it: the real clock, the conversion to
// the local time of day, and a run across a change of the zone's UTC offset.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/subprocess.h"

namespace benchmk::platform {
namespace {

std::int32_t Hundredths(const ClockReading& t) {
  return ((t.hours * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
}

TEST(RealClock, EveryReadingIsATimeOfDayAndTheClockNeverStepsBack) {
  RealServices().fix_utc_offset();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  ClockReading previous = RealServices().read_clock();
  int readings = 0;
  while (std::chrono::steady_clock::now() < until) {
    const ClockReading now = RealServices().read_clock();
    ++readings;
    ASSERT_TRUE(now.hours >= 0 && now.hours <= 23 && now.minutes >= 0 && now.minutes <= 59 &&
                now.seconds >= 0 && now.seconds <= 59 && now.hundredths >= 0 &&
                now.hundredths <= 99)
        << now.hours << ":" << now.minutes << ":" << now.seconds << "." << now.hundredths;
    // Only midnight takes the time of day back (from the day's last second to its first).
    const bool across_midnight = Hundredths(previous) >= 8'639'900 && Hundredths(now) < 100;
    ASSERT_TRUE(Hundredths(now) >= Hundredths(previous) || across_midnight)
        << Hundredths(previous) << " then " << Hundredths(now);
    previous = now;
  }
  EXPECT_GT(readings, 1000);
}

TEST(RealClock, TimeOfDayAtAFixedOffset) {
  struct Case {
    RealTime now;
    std::int64_t offset;
    ClockReading expected;
  };
  const Case cases[] = {
      {{0, 0}, 0, {0, 0, 0, 0}},
      {{86'399, 999'999'999}, 0, {23, 59, 59, 99}},
      {{1'774'746'000, 123'456'789}, 3600, {2, 0, 0, 12}},  // 2026-03-29 01:00 UTC
      {{1'774'746'000, 0}, -5 * 3600, {20, 0, 0, 0}},       // the day before, west of UTC
      {{-1, 500'000'000}, 0, {23, 59, 59, 50}},             // before the epoch
  };
  for (const Case& c : cases) {
    const ClockReading t = TimeOfDayAt(c.now, c.offset);
    EXPECT_EQ(Hundredths(t), Hundredths(c.expected)) << c.now.seconds << " at " << c.offset;
  }
}

// The seconds column (positions 60-66) of every result line.
std::string SecondsColumns(const std::string& report) {
  std::string columns;
  for (std::size_t at = 0, end; (end = report.find("\r\n", at)) != std::string::npos;
       at = end + 2) {
    const std::string line = report.substr(at, end - at);
    if (line.size() == 76 && line[0] == ' ' && line[1] >= '0' && line[1] <= '1') {
      columns += line.substr(59, 7) + "|";
    }
  }
  return columns;
}

// Every stretch of these runs is a quarter of a second long; the zone's
// offset changes by an hour in the middle of the run and moves none of them.
TEST(RealClock, AChangeOfUtcOffsetDuringTheRunMovesNoStretch) {
#ifndef _WIN32
  const char* saved = std::getenv("TZ");
  const std::string kept = saved != nullptr ? saved : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // central Europe, with summer time
#endif
  // Windows takes the zone from the system's settings, not from TZ: the runs
  // there are in the machine's zone, which may have no summer time.
  std::string expected;
  for (int test = 1; test <= 13; ++test) expected += test == 11 ? "   0,25|" : "   0,00|";
  for (const char* scenario : {"summer-time-starts", "summer-time-ends"}) {
    const test_support::ProcessOutcome outcome =
        test_support::RunProcess(test_support::SeamedPath(), {scenario});
    EXPECT_EQ(outcome.status, 0) << scenario;
    EXPECT_EQ(SecondsColumns(outcome.standard_output), expected) << scenario;
  }
#ifndef _WIN32
  if (saved != nullptr) {
    ::setenv("TZ", kept.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
#endif
}

}  // namespace
}  // namespace benchmk::platform
