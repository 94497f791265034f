// What the fuzz targets of the field services share: reading parameters from
// the fuzzer's bytes, fields between guard bytes, and a failed check that
// stops the fuzzer with a message. The expected values are computed in each
// target with the compiler's 128-bit arithmetic, independently of the
// services' own limb routines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fields/representations.h"

namespace benchmk::fuzz {

using fields::Byte;
__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The next byte, or 0 once the input is used up.
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  // A number in [low, high].
  unsigned InRange(unsigned low, unsigned high) { return low + Next() % (high - low + 1); }
  void Fill(Byte* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) bytes[i] = Next();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// A field of up to 16 bytes between guard bytes.
class GuardedField {
 public:
  static constexpr Byte kGuard = 0x5A;
  explicit GuardedField(std::size_t length) : length_(length) { storage_.fill(kGuard); }
  Byte* bytes() { return storage_.data() + 16; }
  std::size_t length() const { return length_; }
  void CheckGuards() const {
    for (std::size_t i = 0; i < storage_.size(); ++i) {
      if (i < 16 || i >= 16 + length_) Check(storage_[i] == kGuard, "write outside the field");
    }
  }
  // Two's complement value of the field, sign-extended when signed.
  U128 Value(bool is_signed) {
    U128 value = 0;
    for (std::size_t i = length_; i-- > 0;) value = value << 8 | bytes()[i];
    if (is_signed && length_ < 16 && (bytes()[length_ - 1] & 0x80) != 0) {
      value |= ~U128{0} << (8 * length_);
    }
    return value;
  }
  // Whether the field holds the low bytes of `value`.
  bool Holds(U128 value) {
    for (std::size_t i = 0; i < length_; ++i) {
      if (bytes()[i] != static_cast<Byte>(value >> (8 * i))) return false;
    }
    return true;
  }

 private:
  std::array<Byte, 48> storage_{};
  std::size_t length_;
};

inline bool IsNegative(U128 value) { return static_cast<I128>(value) < 0; }
inline U128 Magnitude(U128 value, bool is_signed) {
  return is_signed && IsNegative(value) ? U128{0} - value : value;
}
inline U128 PowerOfTen(unsigned n) {
  U128 power = 1;
  for (unsigned i = 0; i < n; ++i) power *= 10;
  return power;
}

}  // namespace benchmk::fuzz
