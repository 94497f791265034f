#include <gtest/gtest.h>

#include <string>

#include "exhausted_stack.h"
#include "field_values.h"
#include "fields/decimal_arithmetic.h"
#include "fields/field_shapes.h"
#include "fields/numeric_moves.h"

namespace benchmk::fields {
namespace {

using test_support::Binary;
using test_support::Bytes;
using test_support::HexOf;

// The 16 bytes of an operand or result.
FixedSource<16> Fixed(const Bytes& bytes) { return FixedSource<16>(bytes.data(), 16); }
FixedDestination<16> Fixed(Bytes& bytes) { return FixedDestination<16>(bytes.data(), 16); }

struct RootCase {
  const char* operand;  // 19 implied places
  const char* root;     // 19 implied places
};

// Exact to the last place: perfect squares give their roots exactly.
constexpr RootCase kRoots[] = {
    {"640,000,000,000,000,000,000", "80,000,000,000,000,000,000"},
    {"0", "0"},
    {"10,000,000,000,000,000,000", "10,000,000,000,000,000,000"},
    {"22,500,000,000,000,000,000", "15,000,000,000,000,000,000"},
    {"1", "3,162,277,660"},
    {"9", "9,486,832,980"},
    {"99,980,001,000,000,000,000,000", "999,900,000,000,000,000,000"},
    // v * 10^19 is a perfect square exactly when v = 10 m^2: the smallest.
    {"10", "10,000,000,000"},
    // Either side of 2^64, where the operand starts to fill its second limb.
    {"18,446,744,073,709,551,615", "13,581,879,131,294,591,083"},
    {"18,446,744,073,709,551,616", "13,581,879,131,294,591,084"},
    // The largest perfect square, and the radicands 10^19 below and above it.
    {"170,141,183,460,469,231,666,488,615,731,160,401,640",
     "41,248,173,712,355,948,580,000,000,000"},
    {"170,141,183,460,469,231,666,488,615,731,160,401,639",
     "41,248,173,712,355,948,579,999,999,999"},
    {"170,141,183,460,469,231,666,488,615,731,160,401,641",
     "41,248,173,712,355,948,580,000,000,000"},
    // The largest operand.
    {"170,141,183,460,469,231,731,687,303,715,884,105,727",
     "41,248,173,712,355,948,587,903,221,175"},
};

TEST(SquareRoot, TableOfRoots) {
  for (const RootCase& c : kRoots) {
    const Bytes operand = Binary(c.operand, 16);
    Bytes result(16, 0xEE);
    SquareRoot(Fixed(operand), Fixed(result));
    EXPECT_EQ(HexOf(result), HexOf(Binary(c.root, 16))) << c.operand;
  }
}

TEST(SquareRoot, NegativeOperandLeavesTheResultAsItWas) {
  for (const char* operand : {"-1", "-640,000,000,000,000,000,000"}) {
    const Bytes negative = Binary(operand, 16);
    Bytes result(16, 0xEE);
    SquareRoot(Fixed(negative), Fixed(result));
    EXPECT_EQ(result, Bytes(16, 0xEE)) << operand;
  }
}

// The root rounded to an integer, as test 12 narrows it, is the true root
// rounded: on both sides of every half-way point (k + 0.5)^2 up to 2000.
TEST(SquareRoot, RoundedRootIsTheTrueRootRounded) {
  for (int k = 0; k <= 2000; ++k) {
    // (k + 0.5)^2 with 19 places is (2k + 1)^2 * 25 * 10^17.
    const long long odd = 2LL * k + 1;
    const std::string half_way = std::to_string(odd * odd * 25) + "00000000000000000";
    const Bytes at = Binary(half_way, 16);
    Bytes below = at;
    for (Byte& b : below) {  // at - 1
      if (b-- != 0) break;
    }
    for (const auto& [operand, expected] : {std::pair{at, k + 1}, std::pair{below, k}}) {
      Bytes root(16), rounded(2);
      SquareRoot(Fixed(operand), Fixed(root));
      MoveRounded(FixedSource<16>(root.data(), 16), FixedDestination<2>(rounded.data(), 2),
                  {.dropped_places = 19});
      ASSERT_EQ(rounded, Binary(std::to_string(expected), 2)) << "k = " << k;
    }
  }
}

TEST(SquareRootDeathTest, ShortStackEndsTheRunWithRunTimeError18) {
  const Bytes operand = Binary("640,000,000,000,000,000,000", 16);
  Bytes result(16, 0xEE);
  test_support::ExpectStackExhausted([&] { SquareRoot(Fixed(operand), Fixed(result)); }, result);
}

}  // namespace
}  // namespace benchmk::fields
