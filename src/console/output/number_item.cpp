/*
 * Turns a 16-bit value into decimal characters with the sign folded into the last one; all 18
 * digits are built first, then surplus leading zeros are dropped.
 */
#include "console/output/number_item.h"

#include <cassert>
#include <string_view>

namespace benchmk::console {

std::size_t FormatNumberItem(std::int16_t value, int declared_digits,
                             std::span<char, kMostNumberDigits> out) {
  assert(declared_digits >= 1 && declared_digits <= kMostNumberDigits);
  constexpr std::string_view kNegativeLastDigit = "}JKLMNOPQR";
  // As an int, -32768 can be negated without overflow.
  int magnitude = value < 0 ? -value : value;

  // All 18 digits, then as many leading zeros dropped as the declared digits allow.
  char digits[kMostNumberDigits];
  for (int i = kMostNumberDigits - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  int first = 0;
  while (first < kMostNumberDigits - declared_digits && digits[first] == '0') ++first;

  std::size_t length = 0;
  for (int i = first; i < kMostNumberDigits; ++i) out[length++] = digits[i];
  // The digit picks its letter by index: -5 with 4 declared digits goes from "0005" to "000N", and
  // -120 from "0120" to "012}".
  if (value < 0)
    out[length - 1] = kNegativeLastDigit[static_cast<std::size_t>(out[length - 1] - '0')];
  return length;
}

}  // namespace benchmk::console
