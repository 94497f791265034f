#include "driver/result_line.h"

#include <gtest/gtest.h>

#include <string>

namespace benchmk::driver {
namespace {

TimeOfDay Stamp(const char* digits) {
  TimeOfDay stamp{};
  for (int i = 0; i < 8; ++i) stamp.digits[i] = digits[i];
  return stamp;
}

std::string Columns(const char* t1, const char* t2, const char* t3, std::int32_t n) {
  ResultLine line = TheResultLine;
  FillResultColumns(line, Stamp(t1), Stamp(t2), Stamp(t3), n);
  return std::string(line.chars + 49, 27);
}

TEST(HundredthsSinceMidnight, ConvertsEachGroup) {
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("10203040")), 3'723'040);
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("23595999")), 8'639'999);
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("00000000")), 0);
  EXPECT_EQ(HundredthsSinceMidnight(Stamp("99999999")), 36'243'999);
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
      // Across midnight each stretch is taken modulo one day.
      {"23595900", "00000100", "00000100", 1'000'000, "1.000.000    2,00      2,00"},
      {"23595900", "23595950", "00000010", 1'000, "    1.000    0,10    100,00"},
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

TEST(ResultLine, HasFixedSpacesNumberAndPaddedTitle) {
  ResultLine line = TheResultLine;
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
