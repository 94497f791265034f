#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "field_values.h"
#include "fields/decimal_arithmetic.h"
#include "fields/field_shapes.h"
#include "shaped_calls.h"

namespace benchmk::fields {
namespace {

using test_support::Bytes;
using test_support::Hex;
using test_support::HexOf;

struct AddCase {
  const char* source;
  const char* destination;
  const char* expected;
};

constexpr AddCase kAdditions[] = {
    // The spare first half-byte is a digit; the carry out of it is lost.
    {"00 45 6C", "00 00 00 00 0C", "00 00 00 45 6C"},
    {"00 45 6C", "09 99 99 99 0C", "10 00 00 44 6C"},
    {"00 45 6C", "99 99 99 99 9C", "00 00 00 45 5C"},
    // Opposite signs: the difference, its sign, and a zero that is positive.
    {"00 45 6C", "00 00 00 45 6D", "00 00 00 00 0C"},
    {"00 45 6D", "00 00 00 45 6C", "00 00 00 00 0C"},
    {"00 45 6C", "00 00 01 00 0D", "00 00 00 54 4D"},
    {"00 45 6D", "00 00 00 10 0C", "00 00 00 35 6D"},
    {"99 99 9D", "00 00 00 00 1C", "00 00 99 99 8D"},
    // Every positive sign half-byte reads as positive and is written as C.
    {"00 45 6C", "00 00 00 00 0F", "00 00 00 45 6C"},
    {"00 45 6A", "00 00 00 10 0E", "00 00 00 55 6C"},
    {"00 45 6F", "00 00 00 10 0B", "00 00 00 35 6C"},
    // Equal negative signs keep D, even for a sum that wraps to zero.
    {"00 45 6D", "00 00 01 00 0B", "00 00 01 45 6D"},
    {"00 1D", "99 9D", "00 0D"},
    // A longer source gives only as many digits as the destination has,
    // for the sum and for the comparison of magnitudes alike.
    {"01 23 45 67 8C", "00 00 0C", "45 67 8C"},
    {"10 0D", "5C", "5C"},
    {"12 34 5C", "0D", "5C"},
    // Sixteen bytes: 31 digits.
    {"99 99 99 99 99 99 99 99 99 99 99 99 99 99 99 9C",
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 1C",
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0C"},
    {"1C", "10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0D",
     "09 99 99 99 99 99 99 99 99 99 99 99 99 99 99 9D"},
    // A half-byte A to F in a digit position counts 10 to 15 at its place.
    {"00 00 1C", "00 A0 0C", "01 00 1C"},
    {"0F 5C", "00 0C", "15 5C"},
    {"00 1C", "FF FC", "66 6C"},
    {"00 0A 5C", "00 00 00 00 5C", "00 00 00 11 0C"},
    {"00 00 1C", "F0 00 00 00 0C", "50 00 00 00 1C"},
    {"00 00 1D", "00 00 00 00 AC", "00 00 00 00 9C"},
    // Opposite signs with a half-byte A to F: borrows that run over several
    // digits, borrows of two from a digit over 9, and a difference below
    // zero, in the test's shape and in fields of one and two limbs.
    {"00 00 AD", "00 00 10 00 0C", "00 00 09 99 0C"},
    {"00 00 1D", "00 0A 00 00 0C", "00 09 99 99 9C"},
    {"00 0F 0D", "00 00 10 00 0C", "00 00 09 85 0C"},
    {"00 A0 0D", "00 00 00 01 0C", "00 00 00 99 0D"},
    {"0E 0C", "00 00 00 01 00 00 00 0D", "00 00 00 00 99 99 86 0D"},
    {"0B 0D", "00 00 00 00 00 10 00 00 00 00 00 00 00 00 00 0C",
     "00 00 00 00 00 09 99 99 99 99 99 99 99 99 89 0C"},
    // A to F in the first digit of a field that fills its integer: 8 bytes in
    // 64 bits, 16 in 128, in either operand.
    {"00 1D", "F0 00 00 00 00 00 00 0C", "49 99 99 99 99 99 99 9C"},
    {"F0 00 00 00 00 00 00 1C", "50 00 00 00 00 00 00 0C", "00 00 00 00 00 00 00 1C"},
    {"00 00 1C", "C0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0D",
     "19 99 99 99 99 99 99 99 99 99 99 99 99 99 99 9D"},
    {"B0 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0D",
     "00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 0C",
     "09 99 99 99 99 99 99 99 99 99 99 99 99 99 95 0D"},
};

TEST(AddPacked, TableOfAdditions) {
  for (const AddCase& c : kAdditions) {
    const Bytes source = Hex(c.source);
    Bytes general = Hex(c.destination);
    Bytes fixed = general;
    AddPacked(source, general);
    shaped::AddPacked(source, fixed);
    EXPECT_EQ(HexOf(general), HexOf(Hex(c.expected))) << c.source << " into " << c.destination;
    EXPECT_EQ(HexOf(fixed), HexOf(Hex(c.expected)))
        << c.source << " into " << c.destination << ", lengths fixed";
  }
}

TEST(AddPacked, RepeatedAdditionAccumulates) {
  const Bytes addend = Hex("00 45 6C");
  PackedDecimal<5> total{{0x00, 0x00, 0x00, 0x00, 0x0C}};
  PackedDecimal<3> addend_field{};
  std::copy(addend.begin(), addend.end(), addend_field.bytes);
  Bytes general = Hex("00 00 00 00 0C");
  for (const char* expected : {"00 00 00 45 6C", "00 00 00 91 2C", "00 00 01 36 8C"}) {
    AddPacked(addend, general);
    AddPacked(addend_field, total);
    EXPECT_EQ(HexOf(general), HexOf(Hex(expected)));
    EXPECT_EQ(HexOf(Bytes(total.bytes, total.bytes + 5)), HexOf(Hex(expected)));
  }
}

// 3 bytes into 5 on fixed lengths, with a way of its own: it gives what the
// general service gives with the source widened to 5 bytes by leading zeros,
// for every pair of sign half-bytes and for digits that carry out of the
// field, borrow, cross zero or hold A to F.
TEST(AddPacked, ThreeIntoFiveAsWithTheSourceWidened) {
  const std::string sources[] = {"00 00 0", "00 45 6", "99 99 9", "00 00 1", "5A 0F 3"};
  const std::string destinations[] = {"00 00 00 00 0", "00 00 00 45 6", "99 99 99 99 9",
                                      "00 00 01 00 0", "09 99 99 99 5", "A0 00 00 0F 0"};
  constexpr char kHalfBytes[] = "0123456789ABCDEF";
  for (const std::string& source_digits : sources) {
    for (const std::string& destination_digits : destinations) {
      for (const char source_sign : std::string_view(kHalfBytes, 16)) {
        for (const char destination_sign : std::string_view(kHalfBytes, 16)) {
          const Bytes source = Hex(source_digits + source_sign);
          Bytes widened = {0x00, 0x00};
          widened.insert(widened.end(), source.begin(), source.end());
          Bytes shaped_sum = Hex(destination_digits + destination_sign);
          Bytes widened_sum = shaped_sum;
          AddPacked(FixedSource<3>(source.data(), 3), FixedDestination<5>(shaped_sum.data(), 5));
          AddPacked(widened, widened_sum);
          EXPECT_EQ(HexOf(shaped_sum), HexOf(widened_sum))
              << HexOf(source) << " into " << destination_digits << destination_sign;
        }
      }
    }
  }
}

}  // namespace
}  // namespace benchmk::fields
