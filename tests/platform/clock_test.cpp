// The clock as the platform layer gives it: the real clock, its conversion to
// a date and a time of day, and whole runs across midnight, across a change
// of the zone's UTC offset, with the clock set back, and with a zone setting
// that names a FIFO.
#include "platform/clock.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/subprocess.h"

namespace benchmk::platform {
namespace {

// The reading as one number: hundredths since 1970-01-01.
std::int64_t Hundredths(const ClockReading& t) {
  const std::int64_t minutes = (std::int64_t{t.days} * 24 + t.hours) * 60 + t.minutes;
  return (minutes * 60 + t.seconds) * 100 + t.hundredths;
}

TEST(RealClock, EveryReadingIsADateAndTimeOfDayAndTheClockNeverStepsBack) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  ClockReading previous = RealServices().read_clock();
  int readings = 0;
  while (std::chrono::steady_clock::now() < until) {
    const ClockReading now = RealServices().read_clock();
    ++readings;
    ASSERT_TRUE(now.hours >= 0 && now.hours <= 23 && now.minutes >= 0 && now.minutes <= 59 &&
                now.seconds >= 0 && now.seconds <= 59 && now.hundredths >= 0 &&
                now.hundredths <= 99 && now.days > 20'000)  // after 2024-10-04
        << now.days << " " << now.hours << ":" << now.minutes << ":" << now.seconds << "."
        << now.hundredths;
    // The date goes with the time of day: midnight moves neither back.
    ASSERT_GE(Hundredths(now), Hundredths(previous));
    previous = now;
  }
  EXPECT_GT(readings, 1000);
}

TEST(RealClock, ReadingAtAGivenMoment) {
  struct Case {
    RealTime now;
    ClockReading expected;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0, 0, 0, 0}},
      {{86'399, 999'999'999}, {23, 59, 59, 99, 0}},
      {{86'400, 0}, {0, 0, 0, 0, 1}},
      {{1'774'746'000, 123'456'789}, {1, 0, 0, 12, 20'541}},  // 2026-03-29 01:00 UTC
      {{-1, 500'000'000}, {23, 59, 59, 50, -1}},              // before the epoch
      {{-86'400, 0}, {0, 0, 0, 0, -1}},
      // Beyond the dates a reading holds: the date stays at its end.
      {{INT64_MAX, 0}, {15, 30, 7, 0, INT32_MAX}},
      {{INT64_MIN, 0}, {8, 29, 52, 0, INT32_MIN}},
  };
  for (const Case& c : cases) {
    const ClockReading t = ClockReadingAt(c.now);
    EXPECT_EQ(t.days, c.expected.days) << c.now.seconds;
    EXPECT_EQ(Hundredths(t) - std::int64_t{t.days} * 8'640'000,
              Hundredths(c.expected) - std::int64_t{c.expected.days} * 8'640'000)
        << c.now.seconds;
  }
}

// The result lines of a report: positions 1 to 59 (number, title, count) and
// the time columns (60 to 76), each line followed by "|".
struct ResultLines {
  std::string fixed;
  std::string times;
};

ResultLines Split(const std::string& report) {
  ResultLines lines;
  for (std::size_t at = 0, end; (end = report.find("\r\n", at)) != std::string::npos;
       at = end + 2) {
    const std::string line = report.substr(at, end - at);
    if (line.size() == 76 && line[0] == ' ' && line[1] >= '0' && line[1] <= '1') {
      lines.fixed += line.substr(0, 59) + "|";
      lines.times += line.substr(59) + "|";
    } else {
      lines.fixed += line + "|";
    }
  }
  return lines;
}

#ifndef _WIN32
// The zone setting, changed for the runs a test starts and put back after.
class ZoneSetting {
 public:
  explicit ZoneSetting(const std::string& value) {
    const char* saved = std::getenv("TZ");
    had_ = saved != nullptr;
    if (had_) saved_ = saved;
    ::setenv("TZ", value.c_str(), 1);
  }
  ~ZoneSetting() {
    if (had_) {
      ::setenv("TZ", saved_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  ZoneSetting(const ZoneSetting&) = delete;
  ZoneSetting& operator=(const ZoneSetting&) = delete;

 private:
  bool had_ = false;
  std::string saved_;
};
#endif

// The time columns of a run whose every stretch is 0,25 s: test 11 (no
// reference loop) shows it, every other test a net 0,00.
std::string QuarterSecondTimes() {
  std::string times;
  for (int test = 1; test <= 13; ++test) {
    times += test == 11 ? "   0,25      0,25|" : "   0,00      0,00|";
  }
  return times;
}

// Midnight, a new year, and the zone's offset changing by an hour in the
// middle of the run (central Europe's summer time starting and ending): none
// of them moves a stretch.
TEST(RealClock, MidnightAndAChangeOfUtcOffsetDuringTheRunMoveNoStretch) {
#ifndef _WIN32
  const ZoneSetting zone("CET-1CEST,M3.5.0,M10.5.0/3");
#endif
  for (const char* scenario : {"across-midnight", "summer-time-starts", "summer-time-ends"}) {
    const test_support::ProcessOutcome outcome =
        test_support::RunProcess(test_support::SeamedPath(), {scenario});
    EXPECT_EQ(outcome.status, 0) << scenario;
    EXPECT_EQ(Split(outcome.standard_output).times, QuarterSecondTimes()) << scenario;
  }
}

// The clock set back 1 s during test 1's operation loop: its stretches are
// -0,50 and 1,00 s, a net -1,50 s, shown as its magnitude.
TEST(RealClock, AClockSetBackShowsTheMagnitudeOfTheNegativeStretch) {
  const test_support::ProcessOutcome outcome =
      test_support::RunProcess(test_support::SeamedPath(), {"clock-set-back"});
  EXPECT_EQ(outcome.status, 0);
  std::string times = "   1,50      0,17|";
  for (int test = 2; test <= 13; ++test) {
    times += test == 11 ? "   0,50      0,50|" : "   0,00      0,00|";
  }
  EXPECT_EQ(Split(outcome.standard_output).times, times);
}

// A zone setting that names a FIFO: reading it would wait for a writer that
// never comes. The run reads no zone, so it ends as with TZ=UTC0, and nothing
// ever opens the FIFO (a watcher opens it for writing, which succeeds only
// while a reader has it open, and then closes it, which would end a read).
TEST(RealClock, AZoneSettingNamingAFifoNeitherBlocksNorChangesTheRun) {
#ifdef _WIN32
  GTEST_SKIP() << "a zone setting naming a FIFO is a POSIX case: nothing reads TZ on Windows";
#else
  char directory[] = "/tmp/benchmk-zone-XXXXXX";
  ASSERT_NE(::mkdtemp(directory), nullptr);
  const std::string fifo = std::string(directory) + "/zone";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  std::atomic<bool> run_ended{false};
  std::atomic<bool> fifo_was_read{false};
  std::thread watcher([&] {
    while (!run_ended) {
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) {
        fifo_was_read = true;
        ::close(writer);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  test_support::ProcessOutcome with_fifo;
  {
    const ZoneSetting zone(fifo);
    with_fifo = test_support::RunProcess(test_support::ProgramPath(), {});
  }
  run_ended = true;
  watcher.join();
  test_support::ProcessOutcome with_utc;
  {
    const ZoneSetting zone("UTC0");
    with_utc = test_support::RunProcess(test_support::ProgramPath(), {});
  }
  ::unlink(fifo.c_str());
  ::rmdir(directory);

  EXPECT_FALSE(fifo_was_read);
  EXPECT_TRUE(with_fifo.exited);
  EXPECT_EQ(with_fifo.status, 0);
  EXPECT_EQ(with_fifo.standard_error, "");
  EXPECT_EQ(Split(with_fifo.standard_output).fixed, Split(with_utc.standard_output).fixed);
  EXPECT_EQ(with_fifo.standard_output.size(), with_utc.standard_output.size());
#endif
}

}  // namespace
}  // namespace benchmk::platform
