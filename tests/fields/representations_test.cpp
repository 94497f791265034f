/*
 * Stores known integers in binary fields and compares the raw bytes with hexadecimal, so the
 * layout is checked apart from loading: 1000 is 0x03E8 and must appear as E8 03.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "field_values.h"
#include "fields/representations.h"

namespace benchmk::fields {
namespace {

using test_support::Bytes;
using test_support::Hex;

TEST(Representations, BinaryFieldsAreLeastSignificantByteFirstInTwosComplement) {
  Halfword minus_one{};
  StoreBinary(minus_one, std::int16_t{-1});
  EXPECT_EQ(Bytes(minus_one.bytes, minus_one.bytes + 2), Hex("FF FF"));
  Halfword thousand{};
  StoreBinary(thousand, std::int16_t{1000});
  EXPECT_EQ(Bytes(thousand.bytes, thousand.bytes + 2), Hex("E8 03"));
  Fullword twenty_million{};
  StoreBinary(twenty_million, std::int32_t{20'000'000});
  EXPECT_EQ(Bytes(twenty_million.bytes, twenty_million.bytes + 4), Hex("00 2D 31 01"));
  EXPECT_EQ(LoadBinary<std::int32_t>(twenty_million), 20'000'000);
  // The type asked for decides the sign, not the type stored: FF FF, written as -1, reads as
  // 65,535.
  EXPECT_EQ(LoadBinary<std::uint16_t>(minus_one), 0xFFFF);
}

}  // namespace
}  // namespace benchmk::fields
