/*
 * Checks number formatting: zeros pad up to the declared digits, and longer values keep all
 * theirs.
 */
#include "console/output/number_item.h"

#include <gtest/gtest.h>

#include <string>

namespace benchmk::console {
namespace {

std::string Shown(std::int16_t value, int digits) {
  char out[kMostNumberDigits];
  return {out, FormatNumberItem(value, digits, out)};
}

TEST(NumberItem, ShowsAtLeastTheDeclaredDigitsAndMarksNegativesInTheLastDigit) {
  struct Case {
    std::int16_t value;
    int digits;
    const char* shown;
  };
  // A negative value changes only its last digit: } stands for 0 and J to R for 1 to 9, so -1234
  // ends in M. -32768 has no positive 16-bit counterpart.
  for (const Case c :
       {Case{64, 4, "0064"}, Case{8, 4, "0008"}, Case{0, 4, "0000"}, Case{9999, 4, "9999"},
        Case{12345, 4, "12345"}, Case{32767, 4, "32767"}, Case{-1, 4, "000J"}, Case{-9, 4, "000R"},
        Case{-10, 4, "001}"}, Case{-1234, 4, "123M"}, Case{-32768, 4, "3276Q"}, Case{0, 1, "0"},
        Case{-5, 1, "N"}, Case{-20, 1, "2}"}, Case{7, 18, "000000000000000007"}}) {
    EXPECT_EQ(Shown(c.value, c.digits), c.shown) << c.value << " with " << c.digits << " digits";
  }
}

}  // namespace
}  // namespace benchmk::console
