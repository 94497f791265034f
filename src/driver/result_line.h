// The 76-character report line written after each test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "driver/time_of_day.h"

namespace benchmk::driver {

inline constexpr std::size_t kResultLineLength = 76;
inline constexpr std::size_t kTitleWidth = 45;

// Positions 1, 4, 59 and 67 are spaces for good; the driver fills the number
// (2-3) and the title (5-49), FillResultColumns the three number columns.
struct ResultLine {
  char chars[kResultLineLength];
};

// A line of spaces: what the run's line holds before its first test.
inline constexpr ResultLine kBlankResultLine = [] {
  ResultLine line{};
  for (char& c : line.chars) c = ' ';
  return line;
}();

// The net time in hundredths: the operation loop's stretch (T2 - T1) minus the
// reference loop's (T3 - T2), each the difference of two full readings, so a
// test across midnight shows the time that passed and a clock set back during
// a test gives a negative stretch, of which the columns show the magnitude.
std::int64_t NetHundredths(const TimeOfDay& t1, const TimeOfDay& t2, const TimeOfDay& t3);

// |net| * 1,000,000 / N, rounded with halves up: the time per iteration in
// hundredths of a microsecond, its lowest seven digits (the column's). Exact
// for every magnitude, without a product that could overflow. 0 when N is 0.
std::uint64_t PerIterationDigits(std::uint64_t magnitude, std::uint64_t count);

// Places the two-digit test number with a leading zero at positions 2-3.
void PlaceTestNumber(ResultLine& line, int number);

// Places the title left-aligned at positions 5-49, padded with spaces.
void PlaceTestTitle(ResultLine& line, std::string_view title);

// Edits the iterations, seconds and microseconds columns from the stamps and N.
void FillResultColumns(ResultLine& line, const TimeOfDay& t1, const TimeOfDay& t2,
                       const TimeOfDay& t3, std::int32_t iterations);

// Fills the number columns of the line, whose number and title the driver
// has placed, and writes it as one console line.
void WriteResultLine(ResultLine& line, const TimeOfDay& t1, const TimeOfDay& t2,
                     const TimeOfDay& t3, std::int32_t iterations);

}  // namespace benchmk::driver
