// Powers of ten for decimal shifts, digit limits and dropped places.
//
// One table is computed: 10^k modulo 2^128 for every shift a move can take.
// The powers that fit one limb are also kept as limbs, read from the same
// table at compile time, so that a lookup by a run-time count is one load of
// 8 bytes at a stride of 8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fields/wide_integer.h"

namespace benchmk::fields {

// 10^19 is the largest power of ten that fits one limb.
inline constexpr int kLimbDigits = 19;
// 10^57 is the largest power of ten below 2^192, the widest product a move keeps.
inline constexpr int kLargestPowerOfTen = 57;

// 10^k modulo 2^128, k 0 to 57; exact up to 10^38.
inline constexpr std::array<UInt128, kLargestPowerOfTen + 1> kPowerOfTenModulo128 = [] {
  std::array<UInt128, kLargestPowerOfTen + 1> powers{};
  UInt128 power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;  // wraps modulo 2^128 past 10^38, as the table means
  }
  return powers;
}();

// 10^0 to 10^19, the low limbs of the table's first entries.
inline constexpr std::array<std::uint64_t, kLimbDigits + 1> kPowerOfTen = [] {
  std::array<std::uint64_t, kLimbDigits + 1> powers{};
  for (std::size_t d = 0; d < powers.size(); ++d) powers[d] = LowLimb(kPowerOfTenModulo128[d]);
  return powers;
}();

// Half of 10^d, d >= 1: a remainder at least this large rounds the quotient up.
inline constexpr std::array<std::uint64_t, kLimbDigits + 1> kHalfPowerOfTen = [] {
  std::array<std::uint64_t, kLimbDigits + 1> halves{};
  for (std::size_t d = 1; d < halves.size(); ++d) halves[d] = kPowerOfTen[d] / 2;
  return halves;
}();

// 10^digits and half of it, digits 0 to 19.
constexpr std::uint64_t PowerOfTen(int digits) {
  return kPowerOfTen[static_cast<std::size_t>(digits)];
}
constexpr std::uint64_t HalfPowerOfTen(int digits) {
  return kHalfPowerOfTen[static_cast<std::size_t>(digits)];
}

// 10^k modulo 2^128, k 0 to 57.
constexpr UInt128 PowerOfTenModulo128(int k) {
  return kPowerOfTenModulo128[static_cast<std::size_t>(k)];
}

}  // namespace benchmk::fields
