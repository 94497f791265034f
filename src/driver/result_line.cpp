#include "driver/result_line.h"

#include <cstdlib>

#include "console/output/console_output.h"

namespace benchmk::driver {

namespace {

// Edit patterns, left to right: 'Z' a digit shown as a space while it and every
// digit to its left are zero, '9' a digit always shown, '.' a thousands point
// shown as a space while every digit to its left is zero, ',' the decimal comma.
constexpr std::string_view kIterationsPattern = "Z.ZZZ.ZZZ";    // positions 50-58
constexpr std::string_view kSecondsPattern = "ZZZ9,99";         // positions 60-66
constexpr std::string_view kMicrosecondsPattern = "ZZ.ZZ9,99";  // positions 68-76
constexpr std::size_t kIterationsAt = 49;
constexpr std::size_t kSecondsAt = 59;
constexpr std::size_t kMicrosecondsAt = 67;

constexpr int DigitCount(std::string_view pattern) {
  int digits = 0;
  for (char c : pattern) digits += (c == 'Z' || c == '9') ? 1 : 0;
  return digits;
}

// Writes the lowest digits of `value` through the pattern; higher digits are lost.
void EditColumn(char* out, std::string_view pattern, std::uint64_t value) {
  char digits[20];
  const int count = DigitCount(pattern);
  for (int i = count - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  bool significant = false;  // a non-zero or fixed digit stands to the left
  int next = 0;
  for (char kind : pattern) {
    switch (kind) {
      case 'Z':
      case '9': {
        const char digit = digits[next++];
        significant = significant || digit != '0' || kind == '9';
        *out++ = significant ? digit : ' ';
        break;
      }
      case '.':
        *out++ = significant ? '.' : ' ';
        break;
      default:
        *out++ = kind;
        break;
    }
  }
}

}  // namespace

std::int64_t NetHundredths(const TimeOfDay& t1, const TimeOfDay& t2, const TimeOfDay& t3) {
  return HundredthsBetween(t1, t2) - HundredthsBetween(t2, t3);
}

std::uint64_t PerIterationDigits(std::uint64_t magnitude, std::uint64_t count) {
  constexpr std::uint64_t kScale = 1'000'000;
  constexpr std::uint64_t kColumn = 10'000'000;
  if (count == 0) return 0;
  // magnitude = whole * count + rest, so magnitude * kScale / count is
  // whole * kScale + rest * kScale / count; rest * kScale < 2^31 * 10^6 fits,
  // and of whole * kScale only its last digit reaches the column.
  const std::uint64_t whole = magnitude / count;
  const std::uint64_t scaled_rest = magnitude % count * kScale;
  const std::uint64_t rounded = scaled_rest / count + (2 * (scaled_rest % count) >= count ? 1 : 0);
  return (whole % 10 * kScale + rounded) % kColumn;
}

void PlaceTestNumber(ResultLine& line, int number) {
  line.chars[1] = static_cast<char>('0' + number / 10 % 10);
  line.chars[2] = static_cast<char>('0' + number % 10);
}

void PlaceTestTitle(ResultLine& line, std::string_view title) {
  for (std::size_t i = 0; i < kTitleWidth; ++i) {
    line.chars[4 + i] = i < title.size() ? title[i] : ' ';
  }
}

void FillResultColumns(ResultLine& line, const TimeOfDay& t1, const TimeOfDay& t2,
                       const TimeOfDay& t3, std::int32_t iterations) {
  const std::int64_t net = NetHundredths(t1, t2, t3);
  const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(net));
  const std::uint64_t count = static_cast<std::uint64_t>(std::llabs(iterations));
  EditColumn(line.chars + kIterationsAt, kIterationsPattern, count % 10'000'000);
  EditColumn(line.chars + kSecondsAt, kSecondsPattern, magnitude % 1'000'000);
  EditColumn(line.chars + kMicrosecondsAt, kMicrosecondsPattern,
             PerIterationDigits(magnitude, count));
}

void WriteResultLine(ResultLine& line, const TimeOfDay& t1, const TimeOfDay& t2,
                     const TimeOfDay& t3, std::int32_t iterations) {
  FillResultColumns(line, t1, t2, t3, iterations);
  console::WriteConsoleLine({console::ConsoleItem::Text({line.chars, kResultLineLength})});
}

}  // namespace benchmk::driver
