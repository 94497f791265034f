// SquareRoot: the result is the exact integer root of operand * 10^19, checked
// as x * x <= R < (x + 1) * (x + 1) on 32-bit pieces; a negative operand
// leaves the result as it was.
#include <span>

#include "fields/decimal_arithmetic.h"
#include "fuzz_support.h"

using namespace benchmk::fuzz;

namespace {

// Numbers of up to 256 bits as eight 32-bit pieces, least significant first.
struct Wide {
  std::uint32_t limb[8] = {};
};

Wide FromU128(U128 value) {
  Wide w;
  for (int i = 0; i < 4; ++i) w.limb[i] = static_cast<std::uint32_t>(value >> (32 * i));
  return w;
}

Wide Times(const Wide& a, const Wide& b) {
  Wide product;
  for (int i = 0; i < 8; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; i + j < 8; ++j) {
      const std::uint64_t t = std::uint64_t{a.limb[i]} * b.limb[j] + product.limb[i + j] + carry;
      product.limb[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
  }
  return product;
}

bool LessOrEqual(const Wide& a, const Wide& b) {
  for (int i = 8; i-- > 0;) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i];
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  GuardedField operand(16), result(16);
  input.Fill(operand.bytes(), 16);
  // Small operands and perfect squares are rare among random bytes: a flag
  // byte clears high bytes or squares the low half.
  const std::uint8_t shape = input.Next();
  if (shape & 1) {
    for (std::size_t i = 8; i < 16; ++i) operand.bytes()[i] = 0;
  }
  if (shape & 2) {
    const U128 root = operand.Value(false) & ((U128{1} << 40) - 1);
    const U128 square = root * root * PowerOfTen(19);
    for (std::size_t i = 0; i < 16; ++i) operand.bytes()[i] = static_cast<Byte>(square >> (8 * i));
  }
  input.Fill(result.bytes(), 16);
  const GuardedField result_before = result, operand_before = operand;

  benchmk::fields::SquareRoot(std::span<const Byte, 16>(operand.bytes(), 16),
                              std::span<Byte, 16>(result.bytes(), 16));
  result.CheckGuards();
  Check(std::memcmp(&operand, &operand_before, sizeof operand) == 0, "operand changed");
  const U128 value = operand.Value(true);
  if (IsNegative(value)) {
    Check(std::memcmp(&result, &result_before, sizeof result) == 0, "negative operand");
    return 0;
  }
  const U128 x = result.Value(false);
  Check(x >> 96 == 0, "upper four bytes zero");
  const Wide radicand = Times(FromU128(value), FromU128(PowerOfTen(19)));
  Check(LessOrEqual(Times(FromU128(x), FromU128(x)), radicand), "root too large");
  Check(!LessOrEqual(Times(FromU128(x + 1), FromU128(x + 1)), radicand), "root too small");
  return 0;
}
