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

// The one line of the run, reused for every test.
extern ResultLine TheResultLine;

// The net time in hundredths: the operation loop's stretch (T2 - T1) minus the
// reference loop's (T3 - T2). Each stretch is taken modulo one day, so that a
// test across midnight shows its true time.
std::int32_t NetHundredths(std::int32_t u1, std::int32_t u2, std::int32_t u3);

// Places the two-digit test number with a leading zero at positions 2-3.
void PlaceTestNumber(ResultLine& line, int number);

// Places the title left-aligned at positions 5-49, padded with spaces.
void PlaceTestTitle(ResultLine& line, std::string_view title);

// Edits the iterations, seconds and microseconds columns from the stamps and N.
void FillResultColumns(ResultLine& line, const TimeOfDay& t1, const TimeOfDay& t2,
                       const TimeOfDay& t3, std::int32_t iterations);

// Fills the number columns of TheResultLine and writes it as one console line.
void WriteResultLine(const TimeOfDay& t1, const TimeOfDay& t2, const TimeOfDay& t3,
                     std::int32_t iterations);

}  // namespace benchmk::driver
