// DivideBinary: quotient := dividend / divisor, truncated or rounded. The
// general service, for any accepted lengths (the whole contract is in
// decimal_arithmetic.h), in 128 bits.
//
// The steps: DivideIn (numeric_kernel.h).
#include <cassert>
#include <cstddef>
#include <span>

#include "fields/decimal_arithmetic.h"
#include "fields/numeric_kernel.h"
#include "fields/wide_integer.h"

namespace benchmk::fields {

namespace {

constexpr bool IsAccepted(std::size_t dividend_length, std::size_t divisor_length,
                          std::size_t quotient_length) {
  return IsFieldLength(dividend_length) && IsFieldLength(divisor_length) &&
         IsFieldLength(quotient_length);
}

}  // namespace

void DivideBinary(std::span<const Byte> dividend, std::span<const Byte> divisor,
                  std::span<Byte> quotient, DivideOptions options) {
  assert(IsAccepted(dividend.size(), divisor.size(), quotient.size()) &&
         "DivideBinary: lengths 1 to 16");
  if (!IsAccepted(dividend.size(), divisor.size(), quotient.size())) return;
  DivideIn<UInt128>(dividend.data(), dividend.size(), divisor.data(), divisor.size(),
                    quotient.data(), quotient.size(), options.signedness == Signedness::kSigned,
                    options.rounding);
}

}  // namespace benchmk::fields
