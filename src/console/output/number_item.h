// The characters that show a number item of a console line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace benchmk::console {

// The most digits a number item can show.
inline constexpr int kMostNumberDigits = 18;

// Writes `value` as at least `declared_digits` digits (1 to 18), with leading
// zeros; a negative value has its last digit replaced by a letter ("}" for 0,
// "J" to "R" for 1 to 9), a value of zero or more carries no sign. Returns the
// number of characters written.
std::size_t FormatNumberItem(std::int16_t value, int declared_digits,
                             std::span<char, kMostNumberDigits> out);

}  // namespace benchmk::console
