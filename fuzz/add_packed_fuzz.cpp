// AddPacked against a digit-by-digit reference on 128-bit integers: every
// length, every sign half-byte, and digit half-bytes A to F, which count
// 10 to 15 at their place.
#include "fields/decimal_arithmetic.h"
#include "fuzz_support.h"

using namespace benchmk::fuzz;

namespace {

bool IsNegativeSign(unsigned nibble) { return nibble == 0xB || nibble == 0xD; }

// The value of the field's last `digits` digit half-bytes.
U128 DigitValue(GuardedField& field, unsigned digits) {
  U128 value = 0;
  U128 place = 1;
  unsigned position = 0;
  // A field with fewer digits than asked for ends the loop early, and its missing high digits
  // count as zero.
  for (std::size_t i = field.length(); i-- > 0 && position < digits;) {
    const Byte b = field.bytes()[i];
    // The last byte's low half is the sign, so reading starts at its high half. The bytes 1A 5C
    // give 5 + 10 * 10 + 1 * 100 = 205.
    const unsigned low_digit_first[2] = {b & 0xFu, static_cast<unsigned>(b >> 4)};
    for (unsigned half = (i == field.length() - 1) ? 1 : 0; half < 2 && position < digits;
         ++half, ++position) {
      value += low_digit_first[half] * place;
      place *= 10;
    }
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::size_t source_length = input.InRange(1, 16);
  const std::size_t destination_length = input.InRange(1, 16);
  GuardedField source(source_length), destination(destination_length);
  input.Fill(source.bytes(), source_length);
  input.Fill(destination.bytes(), destination_length);

  // Two digits a byte less the sign: 1 for one byte, 31 for sixteen. Both operands are read to
  // this many digits, so a longer source loses its high ones before the addition.
  const unsigned digits = static_cast<unsigned>(2 * destination_length - 1);
  const U128 modulus = PowerOfTen(digits);
  const U128 d = DigitValue(destination, digits);
  const U128 s = DigitValue(source, digits);
  const bool d_negative = IsNegativeSign(destination.bytes()[destination_length - 1] & 0xFu);
  const bool s_negative = IsNegativeSign(source.bytes()[source_length - 1] & 0xFu);
  U128 result;
  bool negative;
  if (d_negative == s_negative) {
    // Digits beyond the destination are dropped: 7C plus 5C in one byte leaves 2. The sign is kept
    // even when only zero is left, as with 5D plus 5D.
    result = (d + s) % modulus;
    negative = d_negative;
  } else {
    result = (d >= s ? d - s : s - d) % modulus;
    // The larger magnitude gives the sign, and the signs differ here, so !d_negative is the
    // source's. A zero result is positive, also when the modulus made it zero: digit F less 5 is
    // 10, which leaves 0 in one digit.
    negative = (d > s ? d_negative : !d_negative) && result != 0;
  }

  // The copy includes the guard bytes, so comparing it afterwards also shows a write just outside
  // the source.
  const GuardedField source_before = source;
  benchmk::fields::AddPacked({source.bytes(), source_length},
                             {destination.bytes(), destination_length});
  destination.CheckGuards();
  Check(std::memcmp(&source, &source_before, sizeof source) == 0, "source changed");
  // Whichever sign half-bytes came in, the result must carry C or D.
  Check((destination.bytes()[destination_length - 1] & 0xF) == (negative ? 0xD : 0xC), "sign");
  for (std::size_t i = destination_length; i-- > 0;) {
    // DigitValue also accepts A to F, so the sum check alone would take 00 AC for 01 0C: both read
    // as 10. The last byte's low half is the sign and is left out.
    const Byte b = destination.bytes()[i];
    Check((b >> 4) <= 9 && (i == destination_length - 1 || (b & 0xF) <= 9), "digit written");
  }
  Check(DigitValue(destination, digits) == result, "sum");
  return 0;
}
