// Fields read and written in their stated byte order, on a machine of either
// order: each case is given as bytes in storage order and as the number they
// stand for.
#include "fields/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "field_values.h"
#include "fields/binary_access.h"
#include "fields/packed_access.h"
#include "fields/representations.h"

namespace benchmk::fields {
namespace {

using test_support::Bytes;
using test_support::Hex;
using test_support::HexOf;

// The loads share one eight-byte string and start at its first byte, so a narrower read takes a
// prefix: two bytes give 0x2301 little endian and 0x0123 big endian. No two bytes are alike, so a
// swapped or skipped byte changes the number.
TEST(ByteOrder, IntegersAreReadAndWrittenInTheStatedOrder) {
  const Bytes bytes = Hex("01 23 45 67 89 AB CD EF");
  EXPECT_EQ(LoadLittleEndian<std::uint16_t>(bytes.data()), 0x2301u);
  EXPECT_EQ(LoadLittleEndian<std::uint32_t>(bytes.data()), 0x6745'2301u);
  EXPECT_EQ(LoadLittleEndian<std::uint64_t>(bytes.data()), 0xEFCD'AB89'6745'2301u);
  EXPECT_EQ(LoadBigEndian<std::uint16_t>(bytes.data()), 0x0123u);
  EXPECT_EQ(LoadBigEndian<std::uint32_t>(bytes.data()), 0x0123'4567u);
  EXPECT_EQ(LoadBigEndian<std::uint64_t>(bytes.data()), 0x0123'4567'89AB'CDEFu);

  struct Case {
    // Compared as text with HexOf's result, so it has to be in capitals with single spaces between
    // the bytes.
    const char* stored;
    std::uint64_t value;
    bool big_endian;
    int width;
  };
  for (const Case c :
       {Case{"34 12", 0x1234, false, 2}, Case{"12 34", 0x1234, true, 2},
        Case{"78 56 34 12", 0x1234'5678, false, 4}, Case{"12 34 56 78", 0x1234'5678, true, 4},
        Case{"F0 DE BC 9A 78 56 34 12", 0x1234'5678'9ABC'DEF0, false, 8},
        Case{"12 34 56 78 9A BC DE F0", 0x1234'5678'9ABC'DEF0, true, 8}}) {
    // Exactly as many bytes as the case stores.
    Bytes field(static_cast<std::size_t>(c.width), 0);
    if (c.width == 2) {
      // The store calls take no length, so the type of the value is what tells them the width.
      // Without this cast the 64-bit c.value would be stored into a two-byte field.
      const auto value = static_cast<std::uint16_t>(c.value);
      c.big_endian ? StoreBigEndian(field.data(), value) : StoreLittleEndian(field.data(), value);
    } else if (c.width == 4) {
      const auto value = static_cast<std::uint32_t>(c.value);
      c.big_endian ? StoreBigEndian(field.data(), value) : StoreLittleEndian(field.data(), value);
    } else {
      c.big_endian ? StoreBigEndian(field.data(), c.value)
                   : StoreLittleEndian(field.data(), c.value);
    }
    EXPECT_EQ(HexOf(field), c.stored);
  }
}

// The integer types of a binary field of N bytes.
template <std::size_t N>
struct IntegersOf;
template <>
struct IntegersOf<1> {
  using Signed = std::int8_t;
  using Unsigned = std::uint8_t;
};
template <>
struct IntegersOf<2> {
  using Signed = std::int16_t;
  using Unsigned = std::uint16_t;
};
template <>
struct IntegersOf<4> {
  using Signed = std::int32_t;
  using Unsigned = std::uint32_t;
};
template <>
struct IntegersOf<8> {
  using Signed = std::int64_t;
  using Unsigned = std::uint64_t;
};

// A value stored into a binary field of N bytes: the field's bytes in
// storage order, and what it reads back as a signed and an unsigned integer.
struct Stored {
  std::string bytes;
  std::int64_t as_signed;
  std::uint64_t as_unsigned;
};

template <std::size_t N>
Stored StoreAndLoad(std::int64_t value) {
  using Signed = typename IntegersOf<N>::Signed;
  BinaryField<N> field{};
  StoreBinary(field, static_cast<Signed>(value));
  return {HexOf(Bytes(field.bytes, field.bytes + N)), LoadBinary<Signed>(field),
          LoadBinary<typename IntegersOf<N>::Unsigned>(field)};
}

TEST(ByteOrder, BinaryFieldsOfEveryIntegerWidthAreLeastSignificantByteFirstInTwosComplement) {
  struct Case {
    std::size_t width;
    std::int64_t value;
    const char* stored;
    std::uint64_t as_unsigned;
  };
  for (const Case c :
       {Case{1, -2, "FE", 0xFE}, Case{2, -1, "FF FF", 0xFFFF}, Case{2, 1000, "E8 03", 1000},
        Case{2, -1972, "4C F8", 0xF84C}, Case{4, 20'000'000, "00 2D 31 01", 20'000'000},
        Case{4, -0x2152'4111, "EF BE AD DE", 0xDEAD'BEEF},
        Case{8, -1'000'000'000'000, "00 F0 5A 2B 17 FF FF FF", 0xFFFF'FF17'2B5A'F000u}}) {
    const Stored stored = c.width == 1   ? StoreAndLoad<1>(c.value)
                          : c.width == 2 ? StoreAndLoad<2>(c.value)
                          : c.width == 4 ? StoreAndLoad<4>(c.value)
                                         : StoreAndLoad<8>(c.value);
    EXPECT_EQ(stored.bytes, c.stored) << c.value << " in " << c.width << " bytes";
    EXPECT_EQ(stored.as_signed, c.value) << c.value << " in " << c.width << " bytes";
    EXPECT_EQ(stored.as_unsigned, c.as_unsigned) << c.value << " in " << c.width << " bytes";
  }
}

// The number that `length` bytes stand for, built a byte at a time.
UInt128 Expected(const Byte* bytes, std::size_t length, bool big_endian) {
  UInt128 value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // Bytes are taken from the most significant down, whichever end that is. For 91 A2, big endian
    // takes index 0 first and gives 0x91A2, little endian takes index 1 first and gives 0xA291.
    const std::size_t at = big_endian ? i : length - 1 - i;
    value = value << 8 | bytes[at];
  }
  return value;
}

// Every length that fits the width, read from bytes that differ in every
// position, and written back between guard bytes, which stay as they were.
template <typename Int>
void ExpectEveryLengthInBothOrders() {
  constexpr Byte kGuard = 0xA5;
  constexpr std::size_t kWidth = sizeof(Int);
  std::array<Byte, kWidth> source{};
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<Byte>(0x11 * (i + 1) + 0x80);
  for (std::size_t length = 1; length <= kWidth; ++length) {
    for (const bool big_endian : {false, true}) {
      const UInt128 expected = Expected(source.data(), length, big_endian);
      const Int loaded =
          big_endian ? LoadBig<Int>(source.data(), length) : LoadLittle<Int>(source.data(), length);
      EXPECT_EQ(HighLimb(UInt128{loaded}), HighLimb(expected))
          << kWidth << "-byte width, " << length << (big_endian ? " big" : " little");
      EXPECT_EQ(LowLimb(UInt128{loaded}), LowLimb(expected))
          << kWidth << "-byte width, " << length << (big_endian ? " big" : " little");

      std::array<Byte, kWidth + 2> stored{};
      stored.fill(kGuard);
      // Bits above the field's bytes, which must not be written anywhere.
      const Int value =
          static_cast<Int>(length == kWidth ? expected : expected | ~UInt128{0} << (8 * length));
      if (big_endian) {
        StoreBig<Int>(stored.data() + 1, length, value);
      } else {
        StoreLittle<Int>(stored.data() + 1, length, value);
      }
      EXPECT_EQ(HexOf(Bytes(stored.begin() + 1, stored.begin() + 1 + static_cast<long>(length))),
                HexOf(Bytes(source.begin(), source.begin() + static_cast<long>(length))))
          << kWidth << "-byte width, " << length << (big_endian ? " big" : " little");
      EXPECT_EQ(stored[0], kGuard) << length;
      for (std::size_t i = 1 + length; i < stored.size(); ++i)
        EXPECT_EQ(stored[i], kGuard) << length;
    }
  }
}

// Both widths the services compute in read and write their fields through
// the same pieces: 1 to 8 bytes in one limb, 1 to 16 in 128 bits.
TEST(ByteOrder, FieldsOfEveryLengthInBothOrdersAndBothWidths) {
  ExpectEveryLengthInBothOrders<std::uint64_t>();
  ExpectEveryLengthInBothOrders<UInt128>();
}

}  // namespace
}  // namespace benchmk::fields
