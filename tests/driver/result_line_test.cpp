#include "driver/result_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace benchmk::driver {
namespace {

// A stamp of the time of day `digits` on day `day`.
TimeOfDay Stamp(const char* digits, std::int32_t day = 0) {
  TimeOfDay stamp{};
  for (int i = 0; i < 8; ++i) stamp.digits[i] = digits[i];
  stamp.day = day;
  return stamp;
}

std::string Columns(const TimeOfDay& t1, const TimeOfDay& t2, const TimeOfDay& t3, std::int32_t n) {
  ResultLine line = kBlankResultLine;
  FillResultColumns(line, t1, t2, t3, n);
  return std::string(line.chars + 49, 27);
}

std::string Columns(const char* t1, const char* t2, const char* t3, std::int32_t n) {
  return Columns(Stamp(t1), Stamp(t2), Stamp(t3), n);
}

TEST(HundredthsSinceMidnight, ConvertsEachGroup) {
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("10203040")), 3'723'040);
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("23595999")), 8'639'999);
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("00000000")), 0);
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("99999999")), 36'243'999);
}

TEST(HundredthsBetween, CountsTheDateAndKeepsTheSign) {
  struct Case {
    TimeOfDay from, to;
    std::int64_t expected;
  };
  const Case cases[] = {
      {Stamp("12000000", 7), Stamp("12000150", 7), 150},
      {Stamp("23595900", 7), Stamp("00000100", 8), 200},   // across midnight
      {Stamp("12000000", 7), Stamp("11595900", 7), -100},  // clock set back 1 s
      {Stamp("00000100", 8), Stamp("23595900", 7), -200},  // set back across midnight
      {Stamp("12000000", 0), Stamp("12000000", 365), 365LL * kHundredthsPerDay},
      {Stamp("00000000", INT32_MIN), Stamp("23595999", INT32_MAX),  // the widest the dates give
       (std::int64_t{INT32_MAX} - INT32_MIN) * kHundredthsPerDay + 8'639'999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HundredthsBetween(c.from, c.to), c.expected)
        << std::string(c.from.digits, 8) << "/" << c.from.day << " to "
        << std::string(c.to.digits, 8) << "/" << c.to.day;
  }
}

// Columns 50-76: iterations (9), space, seconds (7), space, microseconds (9).
TEST(ResultColumns, EditTimesAndCountsAsTheReportShowsThem) {
  struct Case {
    const char *t1, *t2, *t3;
    std::int32_t n;
    const char* columns;
  };
  const Case cases[] = {
      {"14305012", "14305987", "14310520", 9'000'000, "9.000.000    4,42      0,49"},
      {"14310000", "14310733", "14310811", 400'000, "  400.000    6,55     16,38"},
      {"14320000", "14320250", "14320260", 100'000, "  100.000    2,40     24,00"},
      {"10203040", "10213040", "10213540", 1'000'000, "1.000.000   55,00     55,00"},
      {"00000000", "00000001", "00000001", 2'000'000, "2.000.000    0,01      0,01"},
      {"00000100", "00000200", "00000300", 1'000'000, "1.000.000    0,00      0,00"},
      // The reference loop took longer: the magnitude shows, without a sign.
      {"00000000", "00000000", "00000100", 1'000'000, "1.000.000    1,00      1,00"},
      // The same date and an earlier time: the clock was set back almost a
      // day; the magnitude shows, its leading digits lost.
      {"23595900", "00000100", "00000100", 1'000'000, "1.000.000 6398,00 86.398,00"},
      // Leading digits beyond a column's width are lost.
      {"00000000", "03254567", "03254567", 100'000, "  100.000 2345,67 23.456,70"},
      {"00000000", "00000000", "00000000", 12'345'678, "2.345.678    0,00      0,00"},
      // A NetTime of -1 over 2,000,000 is 0.5 and rounds up before the sign goes.
      {"00000000", "00000000", "00000001", 2'000'000, "2.000.000    0,01      0,01"},
      // No iterations: blank count, no time per iteration.
      {"00000000", "00000500", "00000500", 0, "             5,00      0,00"},
      {"00000000", "00000000", "00000000", 1, "        1    0,00      0,00"},
      {"00000000", "00010000", "00010000", 7, "        7   60,00 71.428,57"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Columns(c.t1, c.t2, c.t3, c.n), c.columns) << c.t1 << " " << c.t2 << " " << c.t3;
  }
}

TEST(ResultColumns, StretchesAreTakenOnTheFullReading) {
  struct Case {
    TimeOfDay t1, t2, t3;
    std::int32_t n;
    const char* columns;
  };
  const Case cases[] = {
      // Across midnight each stretch is the time that passed.
      {Stamp("23595900", 9), Stamp("00000100", 10), Stamp("00000100", 10), 1'000'000,
       "1.000.000    2,00      2,00"},
      {Stamp("23595900", 9), Stamp("23595950", 9), Stamp("00000010", 10), 1'000,
       "    1.000    0,10    100,00"},
      // The clock set back 1 s in test 1's operation loop, which ran 0,50 s,
      // and a reference loop of 1,00 s: (0,50 - 1,00) - 1,00 = -1,50.
      {Stamp("12000000", 9), Stamp("11595950", 9), Stamp("12000050", 9), 9'000'000,
       "9.000.000    1,50      0,17"},
      // A clock set back by days: the stretch is its true length; the
      // columns keep their lowest digits.
      {Stamp("12000000", 1), Stamp("12000000", 0), Stamp("12000000", 0), 9'000'000,
       "9.000.000 6400,00  9.600,00"},
      {Stamp("00000000", INT32_MIN), Stamp("23595999", INT32_MAX), Stamp("23595999", INT32_MAX), 7,
       "        7 4399,99 27.142,86"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Columns(c.t1, c.t2, c.t3, c.n), c.columns)
        << std::string(c.t1.digits, 8) << " " << std::string(c.t2.digits, 8) << " "
        << std::string(c.t3.digits, 8);
  }
}

TEST(PerIterationDigits, MatchesTheWideProductWhereItFits) {
  struct Case {
    std::uint64_t magnitude, count, expected;
  };
  const Case cases[] = {
      {442, 9'000'000, 49},
      {655, 400'000, 1'638},  // 1637.5 rounds up
      {1, 2'000'000, 1},
      {0, 5, 0},
      {5, 0, 0},
      {8'639'800, 1'000'000, 8'639'800},
      {12'345'678'901, 3, 333'333},  // 4,115,226,300,333,333.3: its lowest seven digits
      {2'147'483'647, 2'147'483'647, 1'000'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PerIterationDigits(c.magnitude, c.count), c.expected)
        << c.magnitude << " / " << c.count;
  }
}

TEST(ResultLine, HasFixedSpacesNumberAndPaddedTitle) {
  ResultLine line = kBlankResultLine;
  PlaceTestNumber(line, 7);
  PlaceTestTitle(line, "Addiere gepackt s9(4) auf s9(8)");
  FillResultColumns(line, Stamp("14310000"), Stamp("14310733"), Stamp("14310811"), 400'000);
  EXPECT_EQ(std::string(line.chars, kResultLineLength),
            " 07 Addiere gepackt s9(4) auf s9(8)                400.000    6,55     16,38");
  PlaceTestNumber(line, 13);
  PlaceTestTitle(line, "Potenzierung");
  EXPECT_EQ(std::string(line.chars, 49), " 13 Potenzierung                                 ");
}

}  // namespace
}  // namespace benchmk::driver
