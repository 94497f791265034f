#include "fields/wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "fields/portable_int128.h"

namespace benchmk::fields {

// How a failing expectation shows a value's limbs (found by argument lookup).
std::ostream& operator<<(std::ostream& out, PortableLimbs limbs) {
  return out << std::hex << "0x" << limbs.high << ":" << limbs.low << std::dec;
}

namespace {

PortableUInt128 Portable(PortableLimbs limbs) {
  return PortableUInt128::FromLimbs(limbs.high, limbs.low);
}
PortableLimbs LimbsOf(PortableUInt128 value) { return {value.High(), value.Low()}; }

// Marsaglia's xorshift generator (shifts 13, 7, 17): operands that are the
// same on every run and every machine.
class Xorshift {
 public:
  explicit Xorshift(std::uint64_t seed) : state_(seed) {}
  std::uint64_t operator()() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  std::uint64_t state_;
};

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
    // Quotient digits in base 2^32 whose first estimate is too large: by two
    // in both digits; reaching the base, then by two; reaching the base, by one
    // in both; the second digit only, by two; by an amount that the second
    // divisor digit only just shows (a partial remainder close to the divisor).
    {0x78f2762ec7dddda6u, 0x2a5ae45f2486f35eu, 0x80000000ffffffffu, 0xf1e4ec5babf1e296u,
     0x704dee24d078d5f4u},
    {0x9acf777dfffb5efdu, 0xf0e3cd972e81d66du, 0x9acf777dfffffffcu, 0xfffffffffff85874u,
     0x35be587f2e63383du},
    {0x800000002e9c82b0u, 0xdf1461aaf8eb18b9u, 0x800000002e9c82b1u, 0xffffffffffffffffu,
     0x5f1461ab27879b6au},
    {0x87e554f7245da6u, 0x680f235d3fbac3f0u, 0x80000000ffffff4du, 0x10fcaa9ec2925fau,
     0x39f0b233608051beu},
    {0x76946aa7bd26158au, 0xfccd4c436dd0e09fu, 0x800000d5fcc87487u, 0xed28d3c2fffffffeu,
     0x7f9461a6761c9adu},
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
  Xorshift next(0x9e3779b97f4a7c15u);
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
    const Division<UInt128, std::uint64_t> division = Divide(c.dividend, c.divisor);
    EXPECT_EQ(HighLimb(division.quotient), HighLimb(c.quotient)) << c.divisor;
    EXPECT_EQ(LowLimb(division.quotient), LowLimb(c.quotient)) << c.divisor;
    EXPECT_EQ(division.remainder, c.remainder) << c.divisor;
  }
}

// One 128-bit value by another: a divisor of one limb, and divisors of two
// whose quotient estimate from the leading digits is the quotient or one above
// it, with quotients of 0, 1 and 2^64 - 1.
// Worked out independently (Python's integers).
TEST(WideInteger, WideDivisionGivesQuotientAndRemainder) {
  struct Case {
    UInt128 dividend, divisor, quotient, remainder;
  };
  const Case cases[] = {
      {MakeUInt128(0xffffffffffffffffu, 0xffffffffffffffffu),
       MakeUInt128(0x0u, 0x8ac7230489e80000u), MakeUInt128(0x1u, 0xd83c94fb6d2ac34au),
       MakeUInt128(0x0u, 0x2ed503946aefffffu)},
      {MakeUInt128(0x675ebe3b78573797u, 0x4a80754646273141u),
       MakeUInt128(0x7d5143565154ef5fu, 0xbac0d757b057c162u), 0,
       MakeUInt128(0x675ebe3b78573797u, 0x4a80754646273141u)},
      {MakeUInt128(0xcbf3383d40d25775u, 0x4f8c883783486050u),
       MakeUInt128(0x6bda7212u, 0xe6e9eef8b0f3f9d6u), MakeUInt128(0x0u, 0x1e41842acu),
       MakeUInt128(0xa4ce57du, 0x44e60049b4e35888u)},
      {MakeUInt128(0xa6fb4b0fa5701a09u, 0x7eb1ea098329f863u),
       MakeUInt128(0x1u, 0xcd53db2a801466abu), MakeUInt128(0x0u, 0x5ca95688cc4f2dcdu),
       MakeUInt128(0x1u, 0xb4a02b896a02b274u)},
      {MakeUInt128(0xffffffffffffffffu, 0xffffffffffffffffu), MakeUInt128(0x1u, 0x0u),
       MakeUInt128(0x0u, 0xffffffffffffffffu), MakeUInt128(0x0u, 0xffffffffffffffffu)},
      {MakeUInt128(0xffffffffffffffffu, 0xffffffffffffffffu), MakeUInt128(0x1u, 0x1u),
       MakeUInt128(0x0u, 0xffffffffffffffffu), 0},
      {MakeUInt128(0xffffffffffffffffu, 0xffffffffffffffffu),
       MakeUInt128(0xffffffffffffffffu, 0xffffffffffffffffu), 1, 0},
      {MakeUInt128(0xffffffffffffffffu, 0xfffffffffffffffeu),
       MakeUInt128(0xffffffffffffffffu, 0xffffffffffffffffu), 0,
       MakeUInt128(0xffffffffffffffffu, 0xfffffffffffffffeu)},
      {MakeUInt128(0x8000000000000000u, 0x0u),
       MakeUInt128(0x7fffffffffffffffu, 0xffffffffffffffffu), 1, 1},
  };
  for (const Case& c : cases) {
    const Division<UInt128> division = Divide(c.dividend, c.divisor);
    EXPECT_EQ(HighLimb(division.quotient), HighLimb(c.quotient)) << std::hex << HighLimb(c.divisor);
    EXPECT_EQ(LowLimb(division.quotient), LowLimb(c.quotient)) << std::hex << HighLimb(c.divisor);
    EXPECT_EQ(HighLimb(division.remainder), HighLimb(c.remainder))
        << std::hex << HighLimb(c.divisor);
    EXPECT_EQ(LowLimb(division.remainder), LowLimb(c.remainder)) << std::hex << HighLimb(c.divisor);
  }
}

// Over many divisors of every size, one limb or two: quotient times divisor
// plus remainder is the dividend, and the remainder is below the divisor.
TEST(WideInteger, WideDivisionRebuildsTheDividend) {
  Xorshift next(0x51afd7ed558ccd1du);
  for (int i = 0; i < 20'000; ++i) {
    const std::uint64_t high = i % 3 == 0 ? 0 : next() >> (i % 64);
    const UInt128 divisor = MakeUInt128(high, next() | 1);
    const UInt128 dividend = MakeUInt128(next(), next()) >> (next() % 128);
    const Division<UInt128> division = Divide(dividend, divisor);
    ASSERT_TRUE(division.remainder < divisor)
        << std::hex << HighLimb(dividend) << ":" << LowLimb(dividend) << " / " << HighLimb(divisor)
        << ":" << LowLimb(divisor);
    ASSERT_TRUE(division.quotient * divisor + division.remainder == dividend)
        << std::hex << HighLimb(dividend) << ":" << LowLimb(dividend) << " / " << HighLimb(divisor)
        << ":" << LowLimb(divisor);
  }
}

// The portable 128-bit integers against results worked out independently
// (Python's integers), on every machine: carries and borrows across the
// limbs, products modulo 2^128, signed and unsigned order.
TEST(PortableInt128, ArithmeticGivesTheWorkedOutResults) {
  struct Case {
    PortableLimbs a, b, sum, difference, product;
    int signed_order;  // of a against b: -1, 0 or 1
  };
  constexpr PortableLimbs kAllOnes = {~std::uint64_t{0}, ~std::uint64_t{0}};
  const Case cases[] = {
      {kAllOnes, {0, 1}, {0, 0}, {~std::uint64_t{0}, 0xfffffffffffffffeu}, kAllOnes, -1},
      {{1, 0}, {0, 1}, {1, 1}, {0, ~std::uint64_t{0}}, {1, 0}, 1},
      {{0, ~std::uint64_t{0}},
       {1, 1},
       {2, 0},
       {~std::uint64_t{0}, 0xfffffffffffffffeu},
       kAllOnes,
       -1},
      {{0x0123456789abcdefu, 0xfedcba9876543210u},
       {0x8000000000000001u, 0xffffffffu},
       {0x8123456789abcdf0u, 0xfedcba997654320fu},
       {0x8123456789abcdeeu, 0xfedcba9776543211u},
       {0x87654320eb851eb8u, 0x7777777789abcdf0u},
       1},
      {{0x8000000000000000u, 0},
       kAllOnes,
       {0x7fffffffffffffffu, ~std::uint64_t{0}},
       {0x8000000000000000u, 1},
       {0x8000000000000000u, 0},
       -1},
      {{0, 3},
       {0x8000000000000000u, 5},
       {0x8000000000000000u, 8},
       {0x7fffffffffffffffu, 0xfffffffffffffffeu},
       {0x8000000000000000u, 0xf},
       1},
  };
  for (const Case& c : cases) {
    const PortableUInt128 a = Portable(c.a), b = Portable(c.b);
    EXPECT_EQ(LimbsOf(a + b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(LimbsOf(a - b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(LimbsOf(a * b), c.product) << c.a << " * " << c.b;
    const int unsigned_order = c.a.high != c.b.high ? (c.a.high < c.b.high ? -1 : 1)
                                                    : (c.a.low < c.b.low ? -1 : c.a.low > c.b.low);
    EXPECT_EQ((a <=> b) < 0 ? -1 : (a <=> b) > 0, unsigned_order) << c.a << " <=> " << c.b;
    const PortableInt128 signed_a(a), signed_b(b);
    EXPECT_EQ((signed_a <=> signed_b) < 0 ? -1 : (signed_a <=> signed_b) > 0, c.signed_order)
        << c.a << " <=> " << c.b << " signed";
  }
}

TEST(PortableInt128, ShiftsGiveTheWorkedOutResults) {
  struct Case {
    int count;
    PortableLimbs left, right, arithmetic_right;
  };
  constexpr PortableLimbs kValue = {0x8123456789abcdefu, 0xfedcba9876543210u};
  const Case cases[] = {
      {0, kValue, kValue, kValue},
      {1,
       {0x02468acf13579bdfu, 0xfdb97530eca86420u},
       {0x4091a2b3c4d5e6f7u, 0xff6e5d4c3b2a1908u},
       {0xc091a2b3c4d5e6f7u, 0xff6e5d4c3b2a1908u}},
      {32,
       {0x89abcdeffedcba98u, 0x7654321000000000u},
       {0x81234567u, 0x89abcdeffedcba98u},
       {0xffffffff81234567u, 0x89abcdeffedcba98u}},
      {63,
       {0xff6e5d4c3b2a1908u, 0},
       {1, 0x02468acf13579bdfu},
       {~std::uint64_t{0}, 0x02468acf13579bdfu}},
      {64, {0xfedcba9876543210u, 0}, {0, 0x8123456789abcdefu}, {~std::uint64_t{0}, kValue.high}},
      {65,
       {0xfdb97530eca86420u, 0},
       {0, 0x4091a2b3c4d5e6f7u},
       {~std::uint64_t{0}, 0xc091a2b3c4d5e6f7u}},
      {127, {0, 0}, {0, 1}, {~std::uint64_t{0}, ~std::uint64_t{0}}},
  };
  for (const Case& c : cases) {
    const PortableUInt128 value = Portable(kValue);
    EXPECT_EQ(LimbsOf(value << c.count), c.left) << c.count;
    EXPECT_EQ(LimbsOf(value >> c.count), c.right) << c.count;
    EXPECT_EQ(LimbsOf(static_cast<PortableUInt128>(PortableInt128(value) >> c.count)),
              c.arithmetic_right)
        << c.count;
  }
}

// Conversions as the built-in types make them: a negative integer
// sign-extended, the low bits kept on the way back, any bit set is true.
TEST(PortableInt128, ConversionsKeepTheBuiltInTypesMeaning) {
  EXPECT_EQ(LimbsOf(PortableUInt128(-2)), (PortableLimbs{~std::uint64_t{0}, 0xfffffffffffffffeu}));
  EXPECT_EQ(LimbsOf(PortableUInt128(std::uint32_t{0x80000000u})), (PortableLimbs{0, 0x80000000u}));
  EXPECT_EQ(LimbsOf(static_cast<PortableUInt128>(PortableInt128(std::int16_t{-3}))),
            (PortableLimbs{~std::uint64_t{0}, 0xfffffffffffffffdu}));
  const PortableUInt128 value = Portable({0x1234u, 0x8765432180ff7f01u});
  EXPECT_EQ(static_cast<std::uint64_t>(value), 0x8765432180ff7f01u);
  EXPECT_EQ(static_cast<std::uint32_t>(value), 0x80ff7f01u);
  EXPECT_EQ(static_cast<std::uint16_t>(value), 0x7f01u);
  EXPECT_EQ(static_cast<std::uint8_t>(value), 0x01u);
  EXPECT_EQ(static_cast<std::int64_t>(PortableInt128(value)), std::int64_t{-0x789abcde7f0080ff});
  EXPECT_TRUE(static_cast<bool>(Portable({1, 0})));
  EXPECT_FALSE(static_cast<bool>(PortableUInt128(0)));
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 BuiltInUnsigned;
__extension__ typedef __int128 BuiltInSigned;

BuiltInUnsigned BuiltIn(PortableUInt128 value) {
  return BuiltInUnsigned{value.High()} << 64 | value.Low();
}
PortableLimbs LimbsOf(BuiltInUnsigned value) {
  return {static_cast<std::uint64_t>(value >> 64), static_cast<std::uint64_t>(value)};
}
#endif

// Where the compiler has its own 128-bit type, the portable one agrees with
// it on every operation, over many operands whose limbs are random, all ones,
// zero or one bit, so that every carry and borrow occurs, and every shift.
TEST(PortableInt128, AgreesWithTheBuiltInType) {
#if !defined(__SIZEOF_INT128__)
  GTEST_SKIP() << "the compiler has no 128-bit type to compare with";
#else
  Xorshift next(0x2545f4914f6cdd1du);
  const auto limb = [&next] {
    const std::uint64_t kinds[] = {next(), ~std::uint64_t{0}, 0, std::uint64_t{1} << (next() % 64),
                                   next() >> 32};
    return kinds[next() % 5];
  };
  for (int i = 0; i < 20'000; ++i) {
    const PortableUInt128 a = PortableUInt128::FromLimbs(limb(), limb());
    const PortableUInt128 b = PortableUInt128::FromLimbs(limb(), limb());
    const BuiltInUnsigned x = BuiltIn(a), y = BuiltIn(b);
    const PortableLimbs la = LimbsOf(a), lb = LimbsOf(b);
    const int count = i % 128;
    ASSERT_EQ(LimbsOf(a + b), LimbsOf(x + y)) << la << " + " << lb;
    ASSERT_EQ(LimbsOf(a - b), LimbsOf(x - y)) << la << " - " << lb;
    ASSERT_EQ(LimbsOf(a * b), LimbsOf(x * y)) << la << " * " << lb;
    ASSERT_EQ(LimbsOf(a & b), LimbsOf(x & y)) << la << " & " << lb;
    ASSERT_EQ(LimbsOf(a | b), LimbsOf(x | y)) << la << " | " << lb;
    ASSERT_EQ(LimbsOf(a ^ b), LimbsOf(x ^ y)) << la << " ^ " << lb;
    ASSERT_EQ(LimbsOf(~a), LimbsOf(~x)) << la;
    ASSERT_EQ(LimbsOf(a << count), LimbsOf(x << count)) << la << " << " << count;
    ASSERT_EQ(LimbsOf(a >> count), LimbsOf(x >> count)) << la << " >> " << count;
    ASSERT_EQ(a < b, x < y) << la << " < " << lb;
    ASSERT_EQ(a == b, x == y) << la << " == " << lb;
    ASSERT_EQ(a == a, true);
    const PortableLimbs product = MultiplyLimbsPortably(la.low, lb.high);
    ASSERT_EQ(product, LimbsOf(BuiltInUnsigned{la.low} * lb.high)) << la.low << " * " << lb.high;
    // The signed reading: order, arithmetic shift and the product's low bits.
    const PortableInt128 sa(a), sb(b);
    const auto sx = static_cast<BuiltInSigned>(x), sy = static_cast<BuiltInSigned>(y);
    ASSERT_EQ(sa < sb, sx < sy) << la << " < " << lb << " signed";
    ASSERT_EQ(sa < 0, sx < 0) << la;
    ASSERT_EQ(LimbsOf(static_cast<PortableUInt128>(sa >> count)),
              LimbsOf(static_cast<BuiltInUnsigned>(sx >> count)))
        << la << " >> " << count << " signed";
    const auto small = static_cast<std::int64_t>(next());
    ASSERT_EQ(LimbsOf(static_cast<PortableUInt128>(PortableInt128(small) * sa)),
              // The reference in unsigned arithmetic: the same low bits, without
              // the signed overflow a large product would be.
              LimbsOf(static_cast<BuiltInUnsigned>(BuiltInSigned{small}) * x))
        << small << " * " << la;
  }
#endif
}

}  // namespace
}  // namespace benchmk::fields
