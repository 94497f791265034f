// Powers of ten for decimal shifts, digit limits and dropped places.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace benchmk::fields {

// 10^19 is the largest power of ten that fits one 64-bit word.
inline constexpr int kLimbDigits = 19;

inline constexpr std::array<std::uint64_t, kLimbDigits + 1> kPowerOfTen = [] {
  std::array<std::uint64_t, kLimbDigits + 1> powers{};
  std::uint64_t power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;  // wraps once past 10^19; that value is never stored
  }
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

}  // namespace benchmk::fields
