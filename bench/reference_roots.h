// Hand-written exact roots of the operand of SquareRoot/64, the yardsticks
// that the service's figure is read against: a halfword widened by 19
// decimal places, 0 < v < 2^79, whose root is the integer square root of
// R = v * 10^19 (R < 2^143, the root below 2^72). Each takes the 16-byte
// field v, least significant byte first, and writes the root there in
// the same way. They are code for exactly that shape, not for the service's
// whole range, and are in a header of their own so that a unit test holds
// them to the service's results.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fields/byte_order.h"
#include "fields/representations.h"
#include "fields/wide_integer.h"

namespace benchmk::reference {

using fields::Byte;
using fields::HighLimb;
using fields::Int128;
using fields::LowLimb;
using fields::MakeUInt128;
using fields::MultiplyLimbs;
using fields::UInt128;

// A 16-byte field as one number, least significant byte first, moved as one
// 16-byte copy, as hand-written code for a little-endian machine would.
inline UInt128 LoadLittle128(const Byte* bytes) {
  UInt128 value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::big) {
    value =
        MakeUInt128(fields::ReverseBytes(LowLimb(value)), fields::ReverseBytes(HighLimb(value)));
  }
  return value;
}
inline void StoreLittle128(Byte* bytes, UInt128 value) {
  if constexpr (std::endian::native == std::endian::big) {
    value =
        MakeUInt128(fields::ReverseBytes(LowLimb(value)), fields::ReverseBytes(HighLimb(value)));
  }
  std::memcpy(bytes, &value, sizeof value);
}

inline constexpr std::uint64_t kWideningScale = 10'000'000'000'000'000'000u;  // 10^19

// With the floating-point unit (not an integer method; the yardstick for
// what the processor's square-root instruction gives): a double-precision
// root, one correction from the exact remainder R - x0^2 (below 2^93 in
// magnitude, so exact modulo 2^128), and one settling step. Conversions
// between 128-bit integers and doubles go through limbs, so that nothing
// calls the run-time library.
[[gnu::noinline]] inline void SquareRootWidenedHalfword(const Byte* source, Byte* destination) {
  const UInt128 v = LoadLittle128(source);
  const UInt128 radicand = v * kWideningScale;  // R modulo 2^128
  const double scaled =
      (static_cast<double>(HighLimb(v)) * 0x1p64 + static_cast<double>(LowLimb(v))) * 1e19;
  const double root = std::sqrt(scaled);
  const double half_reciprocal = 0.5 / root;
  // The double's root holds 53 bits of a number below 2^72: its lowest 16
  // bits are zero, so it converts exactly through a limb.
  const UInt128 x0 = UInt128{static_cast<std::uint64_t>(root * 0x1p-16)} << 16;
  const auto remainder = static_cast<Int128>(radicand - x0 * x0);
  const double correction =
      (static_cast<double>(static_cast<std::int64_t>(HighLimb(static_cast<UInt128>(remainder)))) *
           0x1p64 +
       static_cast<double>(LowLimb(static_cast<UInt128>(remainder)))) *
      half_reciprocal;
  UInt128 x = x0 + static_cast<UInt128>(static_cast<Int128>(static_cast<std::int64_t>(correction)));
  // x is now the root or one off: settle from the exact remainder.
  const auto left = static_cast<Int128>(radicand - x * x);
  if (left < 0) {
    x -= 1;
  } else if (left > static_cast<Int128>(2 * x)) {
    x += 1;
  }
  StoreLittle128(destination, x);
}

namespace root_detail {

// floor(sqrt(n)) for n < 2^64, a bit at a time: for the tables.
constexpr std::uint64_t FloorRoot(std::uint64_t n) {
  std::uint64_t root = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
    if ((root | bit) * (root | bit) <= n) {
      root |= bit;
    }
  }
  return root;
}

// The least v with v * 10^19 >= 2^142, ceil(2^142 / 10^19): 2^142 is
// 2^14 : 0 : 0 in limbs, divided one limb at a time.
inline constexpr UInt128 kNormalLeast = [] {
  std::uint64_t remainder = 0;
  const std::uint64_t high =
      fields::DivideLimbPortably(std::uint64_t{1} << 14, 0, kWideningScale, remainder);
  const std::uint64_t low = fields::DivideLimbPortably(remainder, 0, kWideningScale, remainder);
  return MakeUInt128(high, low) + (remainder != 0 ? 1 : 0);
}();

// The top root's chords: M in [2^34, 2^36) falls in piece i = M / 2^26 - 256,
// of 768; the chord joins floor(sqrt) * 2^8 at the piece's ends.
inline constexpr std::size_t kChords = 768;
struct Chords {
  std::array<std::uint32_t, kChords> start{};  // floor(sqrt(start) * 2^8)
  std::array<std::uint32_t, kChords> rise{};   // to the next start, below 2^17
};
inline constexpr Chords kChordTable = [] {
  Chords chords;
  for (std::size_t i = 0; i < kChords; ++i) {
    const std::uint64_t start = FloorRoot(std::uint64_t{i + 256} << 42);
    chords.start[i] = static_cast<std::uint32_t>(start);
    chords.rise[i] = static_cast<std::uint32_t>(FloorRoot(std::uint64_t{i + 257} << 42) - start);
  }
  return chords;
}();

inline constexpr std::uint64_t kDigit18 = (std::uint64_t{1} << 18) - 1;
inline constexpr std::uint64_t kDigit36 = (std::uint64_t{1} << 36) - 1;

}  // namespace root_detail

// In integer arithmetic only: Karatsuba square root (P. Zimmermann,
// "Karatsuba Square Root", INRIA research report 3805, 1999). For
// n = a3 b^3 + a2 b^2 + a1 b + a0 with a3 >= b/4, from the root s' and the
// remainder r' of a3 b + a2: q, u = (r' b + a1) divided by 2 s'; s = s' b + q
// and r = u b + a0 - q^2; when r < 0, s - 1 and r + 2 s - 1. That is the exact
// root and remainder: the report proves that one correction is the most
// needed. Each step is one division, a Newton step for the root.
// Here: N = R * 4^t in [2^142, 2^144), in digits of b = 2^36; its top half A
// (N / 2^72) in digits of 2^18; the root of A's top half M (N / 2^108, in
// [2^34, 2^36)) from a chord. Then x = floor(sqrt(N)) / 2^t, which is
// floor(sqrt(R)). Two divisions, a limb by a limb and the hardware's 128 by
// 64 bits (DivideLimb).
// Each correction is marked unlikely, as it is: over operands of every length
// the step up of step 2 is taken by 2 % of them and those of steps 3 and 4 by
// a quarter. g++ 12 branches on them anyway; without the mark clang 14 makes
// them conditional moves, on the root's longest path (with clang 14 without
// link-time optimisation, 11.5 ns where it takes 9.7 ns with it).
// Beside it, the same steps with M's root from a tabled start and one Newton
// step (a third division) took 9.4-9.9 ns where this takes 8.5-9.2 ns, and the
// root digit by digit, two bits of R a step, 150-160 ns (benchmk_bench,
// g++ 12 with link-time optimisation, one core).
[[gnu::noinline]] inline void IntegerSquareRootWidenedHalfword(const Byte* source,
                                                               Byte* destination) {
  using namespace root_detail;
  // 1. Normalise: v * 4^t below 2^80 and at least kNormalLeast, so that
  //    N = v * 4^t * 10^19 lies in [2^142, 2^144). v * 4^t from v's length
  //    first lies in [2^78, 2^80), then once more times 4 if below.
  UInt128 v = LoadLittle128(source);
  const unsigned length = HighLimb(v) != 0
                              ? 128 - static_cast<unsigned>(std::countl_zero(HighLimb(v)))
                              : 64 - static_cast<unsigned>(std::countl_zero(LowLimb(v)));
  unsigned t = (80 - length) / 2;
  v <<= 2 * t;
  if (v < kNormalLeast) {
    v <<= 2;
    ++t;
  }
  const UInt128 low_product = MultiplyLimbs(LowLimb(v), kWideningScale);
  const UInt128 top = MultiplyLimbs(HighLimb(v), kWideningScale) + HighLimb(low_product);
  const std::uint64_t middle = LowLimb(top), bottom = LowLimb(low_product);  // N's limbs 1, 0

  // 2. M's root s0 and remainder r0. The chord lies below the curve, by at
  //    most h^2 / 8 * max|sqrt''| = 2^-4 for pieces of h = 2^26, and the
  //    tabled ends' truncation takes it below by less than 2^-7 more: its
  //    integer part is the root or one below it.
  const std::uint64_t m = LowLimb(top >> 44);
  const std::size_t piece = (m >> 26) - 256;
  std::uint64_t s0 =
      (kChordTable.start[piece] + ((kChordTable.rise[piece] * (m & ((1u << 26) - 1))) >> 26)) >> 8;
  if ((s0 + 1) * (s0 + 1) <= m) [[unlikely]] {
    ++s0;
  }
  const std::uint64_t r0 = m - s0 * s0;

  // 3. A's root s1, a step in digits of 2^18 (A's top digit, N / 2^126, is at
  //    least 2^16). r0 <= 2 s0 < 2^19: every term fits a limb.
  const std::uint64_t dividend = (r0 << 18) | ((middle >> 26) & kDigit18);
  const std::uint64_t q1 = dividend / (2 * s0), u1 = dividend % (2 * s0);
  std::uint64_t s1 = (s0 << 18) + q1;
  auto r1 = static_cast<std::int64_t>((u1 << 18) | ((middle >> 8) & kDigit18)) -
            static_cast<std::int64_t>(q1 * q1);
  if (r1 < 0) [[unlikely]] {
    r1 += static_cast<std::int64_t>(2 * s1 - 1);
    s1 -= 1;
  }

  // 4. N's root, a step in digits of 2^36 (N's top digit is at least 2^34).
  //    r1 <= 2 s1 < 2^37, so the dividend is below 2^73 and its high limb
  //    below the divisor; only the sign of the last remainder is wanted.
  const auto remainder = static_cast<std::uint64_t>(r1);
  const std::uint64_t a1 = ((middle << 28) | (bottom >> 36)) & kDigit36;
  std::uint64_t u2 = 0;
  const std::uint64_t q2 = fields::DivideLimb(remainder >> 28, (remainder << 36) | a1, 2 * s1, u2);
  UInt128 root = (UInt128{s1} << 36) + q2;
  if (((UInt128{u2} << 36) | (bottom & kDigit36)) < MultiplyLimbs(q2, q2)) [[unlikely]] {
    root -= 1;
  }

  // 5. Back to R's root.
  StoreLittle128(destination, root >> t);
}

}  // namespace benchmk::reference
