// MoveBinary against 128-bit arithmetic: every length, sign, shift and limit.
#include "fields/numeric_moves.h"
#include "fuzz_support.h"

using namespace benchmk::fuzz;
using benchmk::fields::Signedness;

namespace {

// Whether magnitude * 10^shift fits 24 bytes, on 32-bit pieces.
bool FitsShifted(U128 magnitude, unsigned shift) {
  // Six limbs make the 24 bytes; the seventh catches what spills over.
  std::uint32_t limbs[7] = {};
  for (int i = 0; i < 4; ++i) limbs[i] = static_cast<std::uint32_t>(magnitude >> (32 * i));
  for (unsigned s = 0; s < shift; ++s) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      // The carry is at most 9, so the product stays well inside 64 bits.
      const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    // Multiplying further cannot make the number smaller, so the first spill settles the answer.
    if (carry != 0 || limbs[6] != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::size_t source_length = input.InRange(1, 16);
  const std::size_t destination_length = input.InRange(1, 16);
  const bool is_signed = input.Next() & 1;
  // 10^57 is the largest power of ten below 2^192 (about 6.3 * 10^57). With that shift only
  // magnitudes up to 6 fit, hence the loop below that lowers the shift.
  unsigned shift = input.InRange(0, 57);
  const unsigned limit = input.InRange(0, 38);
  // True for one byte value in eight, and also once the input is used up, as Next() then gives 0.
  const bool in_place = (input.Next() & 7) == 0;

  GuardedField source(source_length);
  input.Fill(source.bytes(), source_length);
  const U128 value = source.Value(is_signed);
  const U128 magnitude = Magnitude(value, is_signed);
  while (shift > 0 && !FitsShifted(magnitude, shift)) --shift;

  // Expected: low bytes of value * 10^shift; with a limit, the magnitude's
  // last `limit` digits, which only its last limit - shift digits reach.
  U128 expected;
  if (limit == 0) {
    // Above a shift of 38 the power wraps modulo 2^128, and so may the product. The low 16 bytes
    // stay right, and no field is longer.
    expected = value * PowerOfTen(shift);
  } else {
    // Cutting before multiplying keeps the product below 10^limit, so it cannot wrap. With
    // magnitude 12345, shift 2 and limit 4, 12345 % 100 = 45 becomes 4500, the last four digits of
    // 1234500.
    U128 kept = shift >= limit ? 0 : magnitude % PowerOfTen(limit - shift) * PowerOfTen(shift);
    expected = is_signed && IsNegative(value) ? U128{0} - kept : kept;
  }

  const benchmk::fields::MoveOptions options{
      .signedness = is_signed ? Signedness::kSigned : Signedness::kUnsigned,
      .shift = static_cast<int>(shift),
      .digit_limit = static_cast<int>(limit)};
  if (in_place) {
    // Source and destination are the same bytes, so the service must not overwrite a byte it has
    // yet to read. The drawn destination length goes unused here.
    benchmk::fields::MoveBinary({source.bytes(), source_length}, {source.bytes(), source_length},
                                options);
    source.CheckGuards();
    Check(source.Holds(expected), "in-place move");
    return 0;
  }
  GuardedField destination(destination_length);
  input.Fill(destination.bytes(), destination_length);
  const GuardedField source_before = source;
  benchmk::fields::MoveBinary({source.bytes(), source_length},
                              {destination.bytes(), destination_length}, options);
  destination.CheckGuards();
  Check(std::memcmp(&source, &source_before, sizeof source) == 0, "source changed");
  Check(destination.Holds(expected), "moved value");
  return 0;
}
