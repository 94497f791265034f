// Writing report lines to the console (standard output).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace benchmk::console {

// One item of a console line: a text written as it stands, or a signed 16-bit
// binary number shown with at least its declared digits (see FormatNumberItem).
struct ConsoleItem {
  enum class Kind { kText, kNumber };
  Kind kind;
  std::string_view text;  // kText
  std::int16_t value;     // kNumber
  int declared_digits;    // kNumber

  static constexpr ConsoleItem Text(std::string_view t) { return {Kind::kText, t, 0, 0}; }
  // `digits` is the item's declared digit count, which belongs to the caller's field.
  static constexpr ConsoleItem Number(std::int16_t v, int digits) {
    return {Kind::kNumber, {}, v, digits};
  }
};

// Writes the items one after another, then carriage return and line feed.
// Each line has reached standard output when the call returns. Write failures
// are not reported to the caller. The first line sets the console up; when its
// working block is refused the run ends with run-time error 10.
void WriteConsoleLine(std::initializer_list<ConsoleItem> items);

}  // namespace benchmk::console
