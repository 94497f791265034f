// The yardsticks of SquareRoot/64 (bench/reference_roots.h) give the exact
// root, as the service does: a yardstick that is quick because it is wrong
// would make the service's figure look worse than it is.
#include "reference_roots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fields/decimal_arithmetic.h"
#include "fields/field_shapes.h"
#include "fields/field_values.h"
#include "fields/wide_integer.h"

namespace benchmk::reference {
namespace {

using fields::test_support::Binary;
using fields::test_support::Bytes;
using fields::test_support::HexOf;

using Root = void(const Byte*, Byte*);

struct Yardstick {
  const char* name;
  Root* root;
};
constexpr Yardstick kYardsticks[] = {
    {"integer", IntegerSquareRootWidenedHalfword},
    {"floating-point", SquareRootWidenedHalfword},
};

Bytes RootBy(Root* root, const Bytes& operand) {
  Bytes result(16, 0xEE);
  root(operand.data(), result.data());
  return result;
}

struct RootCase {
  const char* operand;  // v, 0 < v < 2^79
  const char* root;     // floor(sqrt(v * 10^19))
};

constexpr RootCase kRoots[] = {
    {"1", "3,162,277,660"},
    {"9", "9,486,832,980"},
    {"10", "10,000,000,000"},  // R = 10^20, a square
    // Test 12's operand, 64 widened by 19 places, and a square of 2^34 * 10^10
    // with the radicand 10^19 below it.
    {"640,000,000,000,000,000,000", "80,000,000,000,000,000,000"},
    {"2,951,479,051,793,528,258,560", "171,798,691,840,000,000,000"},
    {"2,951,479,051,793,528,258,559", "171,798,691,839,999,999,999"},
    // Either side of 2^64, and the largest operand.
    {"18,446,744,073,709,551,615", "13,581,879,131,294,591,083"},
    {"18,446,744,073,709,551,616", "13,581,879,131,294,591,084"},
    {"604,462,909,807,314,587,353,087", "2,458,582,741,758,581,911,796"},
    // Radicands just below a square whose first root, from the top 36 bits of
    // the radicand's normal form, needs its step up.
    {"30,727", "554,319,402,510"},
    {"513,545,630", "71,662,098,071,435"},
    {"8,419,482,539,310,300", "290,163,445,997,429,179"},
    {"561,276,912,433,138,229,973,571", "2,369,128,346,951,971,764,308"},
};

TEST(ReferenceRoots, TableOfRoots) {
  for (const Yardstick& yardstick : kYardsticks) {
    for (const RootCase& c : kRoots) {
      EXPECT_EQ(HexOf(RootBy(yardstick.root, Binary(c.operand, 16))), HexOf(Binary(c.root, 16)))
          << yardstick.name << " " << c.operand;
    }
  }
}

Bytes Field(UInt128 value) {
  Bytes bytes(16);
  StoreLittle128(bytes.data(), value);
  return bytes;
}

// The service's root, itself held to Python's integer root by the oracle.
Bytes ServiceRoot(const Bytes& operand) {
  Bytes result(16, 0xEE);
  fields::SquareRoot(fields::FixedSource<16>(operand.data(), 16),
                     fields::FixedDestination<16>(result.data(), 16));
  return result;
}

std::uint64_t NextRandom(std::uint64_t& seed) {  // splitmix64
  std::uint64_t z = seed += 0x9e3779b97f4a7c15;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

// Operands of every length from 1 to 79 bits, and operands whose radicand
// lies just below and just above a square: v = floor(x^2 / 10^19) and the
// next, for a root x of every length up to 71 bits, where a root off by one
// shows.
TEST(ReferenceRoots, AgreeWithTheService) {
  std::uint64_t seed = 0x526f6f7473;
  int disagreements = 0;
  const auto compare = [&disagreements](UInt128 v) {
    const Bytes operand = Field(v);
    const std::string expected = HexOf(ServiceRoot(operand));
    for (const Yardstick& yardstick : kYardsticks) {
      const std::string got = HexOf(RootBy(yardstick.root, operand));
      if (got != expected && ++disagreements <= 5) {
        ADD_FAILURE() << yardstick.name << ": operand " << HexOf(operand) << " root " << got
                      << ", expected " << expected;
      }
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const auto bits = static_cast<unsigned>(i % 79 + 1);
    const UInt128 random = MakeUInt128(NextRandom(seed), NextRandom(seed));
    compare((random >> (128 - bits)) | (UInt128{1} << (bits - 1)));

    // x below 2^71, x^2 = square_high * 2^64 + square_low.
    const std::uint64_t x_low = NextRandom(seed) >> (i % 64);
    const std::uint64_t x_high = (i % 5 == 0) ? NextRandom(seed) >> 57 : 0;
    const UInt128 low_square = MultiplyLimbs(x_low, x_low);
    const UInt128 square_high =
        MultiplyLimbs(x_low, 2 * x_high) + HighLimb(low_square) + MakeUInt128(x_high * x_high, 0);
    const fields::Division<UInt128, std::uint64_t> high =
        fields::Divide(square_high, kWideningScale);
    std::uint64_t remainder = 0;
    const std::uint64_t low =
        fields::DivideLimb(high.remainder, LowLimb(low_square), kWideningScale, remainder);
    const UInt128 v = (high.quotient << 64) + low;
    if (v != 0) {
      compare(v);
    }
    compare(v + 1);
  }
  EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace benchmk::reference
