#include "fields/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace benchmk::fields {
namespace {

struct LimbCase {
  std::uint64_t high, low, divisor;
  std::uint64_t quotient, remainder;
};

// Quotients and remainders worked out independently (Python's integers).
constexpr LimbCase kLimbCases[] = {
    {0x0u, 0x0u, 0x1u, 0x0u, 0x0u},
    {0x0u, 0xab54a98ceb1f0ad2u, 0xau, 0x112210f47de98115u, 0x0u},  // 12345678901234567890 / 10
    {0x0u, 0xffffffffffffffffu, 0xffffffffffffffffu, 0x1u, 0x0u},
    // The largest quotient and remainder there are.
    {0xfffffffffffffffeu, 0xffffffffffffffffu, 0xffffffffffffffffu, 0xffffffffffffffffu,
     0xfffffffffffffffeu},
    {0x1u, 0x0u, 0x2u, 0x8000000000000000u, 0x0u},
    // A 19-place value divided by 10^19.
    {0x4u, 0x563918244f40004cu, 0x8ac7230489e80000u, 0x8u, 0x4cu},
    {0x7fffffffffffffffu, 0xffffffffffffffffu, 0x8000000000000000u, 0xffffffffffffffffu,
     0x7fffffffffffffffu},
    {0x3e7u, 0x123456789abcdefu, 0x3e8u, 0xffbec1597291d5f7u, 0x117u},
    {0x1u, 0xffffffffffffffffu, 0x100000001u, 0x1fffffffeu, 0x1u},
};

// The division the services use (one divq on x86-64) and the portable one
// that every other machine uses both give the worked-out results.
TEST(WideInteger, LimbDivisionOnEveryPathGivesQuotientAndRemainder) {
  for (const LimbCase& c : kLimbCases) {
    std::uint64_t remainder = ~std::uint64_t{0};
    EXPECT_EQ(DivideLimb(c.high, c.low, c.divisor, remainder), c.quotient)
        << std::hex << c.high << ":" << c.low << " / " << c.divisor;
    EXPECT_EQ(remainder, c.remainder) << std::hex << c.high << ":" << c.low << " / " << c.divisor;
    remainder = ~std::uint64_t{0};
    EXPECT_EQ(DivideLimbPortably(c.high, c.low, c.divisor, remainder), c.quotient)
        << std::hex << c.high << ":" << c.low << " / " << c.divisor;
    EXPECT_EQ(remainder, c.remainder) << std::hex << c.high << ":" << c.low << " / " << c.divisor;
  }
}

// Over many divisors of every size: quotient times divisor plus remainder is
// the dividend, the remainder is below the divisor, and both paths agree.
TEST(WideInteger, LimbDivisionRebuildsTheDividend) {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 20'000; ++i) {
    const std::uint64_t divisor = next() >> (i % 64) | 1;
    const std::uint64_t high = next() % divisor;
    const std::uint64_t low = next();
    std::uint64_t remainder = 0;
    std::uint64_t portable_remainder = 0;
    const std::uint64_t quotient = DivideLimb(high, low, divisor, remainder);
    ASSERT_EQ(DivideLimbPortably(high, low, divisor, portable_remainder), quotient);
    ASSERT_EQ(portable_remainder, remainder);
    ASSERT_LT(remainder, divisor);
    ASSERT_EQ(MultiplyLimbs(quotient, divisor) + remainder, MakeUInt128(high, low))
        << std::hex << high << ":" << low << " / " << divisor;
  }
}

TEST(WideInteger, ValueDividedByLimbTakesTwoDivisionsWhenTheHighLimbIsTooLarge) {
  struct Case {
    UInt128 dividend;
    std::uint64_t divisor;
    UInt128 quotient;
    std::uint64_t remainder;
  };
  const Case cases[] = {
      {~UInt128{0}, 3, MakeUInt128(0x5555555555555555u, 0x5555555555555555u), 0},
      {UInt128{1} << 127, 7, MakeUInt128(0x1249249249249249u, 0x2492492492492492u), 2},
      {MakeUInt128(0x4b3b4ca85a86c47au, 0x098a224000000000u), 0x8ac7230489e7ffffu,  // 10^38
       0x8ac7230489e80001u, 1},                                                     // / (10^19 - 1)
      {~UInt128{0}, ~std::uint64_t{0}, MakeUInt128(1, 1), 0},
      {MakeUInt128(5, 3), 5, MakeUInt128(1, 0), 3},
  };
  for (const Case& c : cases) {
    const LimbDivision division = DivideByLimb(c.dividend, c.divisor);
    EXPECT_EQ(HighLimb(division.quotient), HighLimb(c.quotient)) << c.divisor;
    EXPECT_EQ(LowLimb(division.quotient), LowLimb(c.quotient)) << c.divisor;
    EXPECT_EQ(division.remainder, c.remainder) << c.divisor;
  }
}

}  // namespace
}  // namespace benchmk::fields
