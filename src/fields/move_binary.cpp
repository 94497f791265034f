// MoveBinary: destination := sign * (|source| * 10^shift), reduced modulo
// 10^digit_limit when there is a limit. The general service, for any accepted
// lengths and options (the whole contract is in numeric_moves.h), in 128 bits
// with the product exact in 24 bytes.
//
// The steps: ShiftSource and StoreShifted (numeric_kernel.h). The product
// that ShiftSource gives both decides whether the call is accepted and is
// the one stored, so that it is computed once per call.
#include <cassert>
#include <cstddef>
#include <optional>
#include <span>

#include "fields/numeric_kernel.h"
#include "fields/numeric_moves.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

// Whether the lengths and options are in range; whether the product fits is
// ShiftSource's to tell.
constexpr bool IsAccepted(std::size_t source_length, std::size_t destination_length,
                          MoveOptions options) {
  return IsFieldLength(source_length) && IsFieldLength(destination_length) && options.shift >= 0 &&
         options.shift <= kMaxShift && options.digit_limit >= 0 &&
         options.digit_limit <= kMaxDigitLimit;
}

}  // namespace

void MoveBinary(std::span<const Byte> source, std::span<Byte> destination, MoveOptions options) {
  const std::optional<ShiftedSource<UInt192>> shifted =
      IsAccepted(source.size(), destination.size(), options)
          ? ShiftSource<UInt128, UInt192>(source.data(), source.size(),
                                          options.signedness == Signedness::kSigned, options.shift)
          : std::nullopt;
  assert(shifted.has_value() &&
         "MoveBinary: lengths 1 to 16, shift 0 to 57 with the product in 24 bytes, "
         "digit limit 0 to 38");
  if (!shifted) return;
  StoreShifted<UInt128>(*shifted, destination.data(), destination.size(), options.digit_limit);
}

}  // namespace benchmk::fields
