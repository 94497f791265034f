// MoveRounded against 128-bit arithmetic: every length and number of dropped places.
#include "fields/numeric_moves.h"
#include "fuzz_support.h"

using namespace benchmk::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::size_t source_length = input.InRange(1, 16);
  const std::size_t destination_length = input.InRange(1, 16);
  // 38 is the highest power of ten that a U128 holds, so unit never wraps.
  const unsigned dropped = input.InRange(0, 38);
  GuardedField source(source_length);
  input.Fill(source.bytes(), source_length);
  GuardedField destination(destination_length);
  input.Fill(destination.bytes(), destination_length);

  // The source is read as signed in each run; this service is given no signedness option.
  const U128 value = source.Value(true);
  const U128 magnitude = Magnitude(value, true);
  const U128 unit = PowerOfTen(dropped);
  U128 quotient = magnitude / unit;
  const U128 remainder = magnitude % unit;
  // Half a unit or more rounds up: dropping 2 places from 1250 leaves 50 >= 50 and gives 13, while
  // 1249 leaves 49 < 51 and gives 12.
  if (dropped > 0 && remainder >= unit - remainder) ++quotient;
  // Negating after rounding sends halves away from zero, so -1250 becomes -13.
  const U128 expected = IsNegative(value) ? U128{0} - quotient : quotient;

  const GuardedField source_before = source;
  benchmk::fields::MoveRounded({source.bytes(), source_length},
                               {destination.bytes(), destination_length},
                               {.dropped_places = static_cast<int>(dropped)});
  destination.CheckGuards();
  Check(std::memcmp(&source, &source_before, sizeof source) == 0, "source changed");
  // A destination too short for the value is expected to hold its low bytes, with no sign of the
  // loss.
  Check(destination.Holds(expected), "rounded value");
  return 0;
}
