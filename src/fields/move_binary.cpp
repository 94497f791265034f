// MoveBinary: binary field to binary field with a decimal shift and a digit limit.
//
// Steps (MoveWithLimit, numeric_kernel.h):
// 1. Sign and magnitude of the source.
// 2. The shift, exact in 24 bytes.
// 3. The digit limit, after the shift.
// 4. The sign, and the destination's low bytes stored.
// Without a digit limit, steps 1 to 4 are one multiplication modulo 2^128
// (MoveWithoutLimit).
#include <cassert>

#include "fields/binary_access.h"
#include "fields/numeric_kernel.h"
#include "fields/numeric_moves.h"
#include "fields/powers_of_ten.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

static_assert(kMaxShift == kLargestPowerOfTen);

bool IsAccepted(const Byte* source, std::size_t source_length, std::size_t destination_length,
                bool is_signed, int shift, int digit_limit) {
  if (!IsFieldLength(source_length) || !IsFieldLength(destination_length) || shift < 0 ||
      shift > kMaxShift || digit_limit < 0 || digit_limit > kMaxDigitLimit) {
    return false;
  }
  bool fits;
  ShiftedExactly(LoadSignAndMagnitude<UInt128>(source, source_length, is_signed).magnitude, shift,
                 fits);
  return fits;
}

void MoveAnyShape(const Byte* source, std::size_t source_length, Byte* destination,
                  std::size_t destination_length, bool is_signed, int shift, int digit_limit) {
  if (!IsAccepted(source, source_length, destination_length, is_signed, shift, digit_limit)) {
    return;
  }
  if (digit_limit == 0) {
    MoveWithoutLimit<UInt128>(source, source_length, destination, destination_length, is_signed,
                              shift);
  } else {
    MoveWithLimit<UInt128, UInt192>(source, source_length, destination, destination_length,
                                    is_signed, shift, digit_limit);
  }
}

}  // namespace

void MoveBinary(std::span<const Byte> source, std::span<Byte> destination, MoveOptions options) {
  const bool is_signed = options.signedness == Signedness::kSigned;
  assert(IsAccepted(source.data(), source.size(), destination.size(), is_signed, options.shift,
                    options.digit_limit) &&
         "MoveBinary: lengths 1 to 16, shift 0 to 57 with the product in 24 bytes, "
         "digit limit 0 to 38");
  MoveAnyShape(source.data(), source.size(), destination.data(), destination.size(), is_signed,
               options.shift, options.digit_limit);
}

}  // namespace benchmk::fields
