// DivideBinary: one binary value divided by another, truncated or rounded.
//
// Steps (DivideIn, numeric_kernel.h):
// 1. Magnitudes and signs of both operands; a divisor of zero gives 0.
// 2. Unsigned division of the magnitudes (DivideWide, wide_integer.h).
// 3. Rounding, when asked for, on the magnitudes: up when twice the
//    remainder is at least the divisor.
// 4. The quotient's sign, and its low bytes stored.
#include <cassert>

#include "fields/decimal_arithmetic.h"
#include "fields/numeric_kernel.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

void DivideBinary(std::span<const Byte> dividend, std::span<const Byte> divisor,
                  std::span<Byte> quotient, DivideOptions options) {
  assert(IsFieldLength(dividend.size()) && IsFieldLength(divisor.size()) &&
         IsFieldLength(quotient.size()) && "DivideBinary: lengths 1 to 16");
  if (!IsFieldLength(dividend.size()) || !IsFieldLength(divisor.size()) ||
      !IsFieldLength(quotient.size())) {
    return;
  }
  DivideIn<UInt128>(dividend.data(), dividend.size(), divisor.data(), divisor.size(),
                    quotient.data(), quotient.size(), options.signedness == Signedness::kSigned,
                    options.rounding);
}

}  // namespace benchmk::fields
