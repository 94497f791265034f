#include <gtest/gtest.h>

#include <string>

#include "field_values.h"
#include "fields/field_shapes.h"
#include "fields/numeric_moves.h"
#include "shaped_calls.h"

namespace benchmk::fields {
namespace {

using test_support::Binary;
using test_support::Bytes;
using test_support::HexOf;

struct MoveCase {
  const char* source;
  std::size_t source_length;
  std::size_t destination_length;
  Signedness signedness;
  int shift;
  int digit_limit;
  const char* expected;
};

constexpr auto kUnsigned = Signedness::kUnsigned;
constexpr auto kSigned = Signedness::kSigned;

// Decimal shifts widen exactly; the limit comes after the shift; what does not
// fit the destination is dropped; a zero is never negative.
constexpr MoveCase kMoves[] = {
    {"468", 2, 4, kUnsigned, 1, 0, "4,680"},
    {"65,535", 2, 4, kUnsigned, 1, 0, "655,350"},
    {"64", 2, 16, kSigned, 19, 0, "640,000,000,000,000,000,000"},
    {"-1", 2, 16, kSigned, 19, 0, "-10,000,000,000,000,000,000"},
    {"20,000", 4, 4, kUnsigned, 0, 5, "20,000"},
    {"99,999", 4, 4, kUnsigned, 0, 5, "99,999"},
    {"100,000", 4, 4, kUnsigned, 0, 5, "0"},
    {"123,456", 4, 4, kUnsigned, 0, 5, "23,456"},
    {"123,456,700", 4, 8, kUnsigned, 2, 0, "12,345,670,000"},
    // The same bytes read unsigned and signed.
    {"-1", 2, 4, kUnsigned, 0, 0, "65,535"},
    {"-1", 2, 4, kSigned, 0, 0, "-1"},
    // Shift before limit; a negative value cut to zero is stored as zero.
    {"123", 2, 4, kUnsigned, 2, 3, "300"},
    {"-100,000", 4, 4, kSigned, 0, 5, "0"},
    {"-123,456", 4, 8, kSigned, 0, 5, "-23,456"},
    // High bytes dropped: 40,000 in a signed halfword, 2^32 in a fullword.
    {"40,000", 4, 2, kSigned, 0, 0, "-25,536"},
    {"4,294,967,296", 8, 4, kSigned, 0, 0, "0"},
    // The widest magnitudes: 16 bytes times 10^19 is 24 bytes wide, cut to
    // 38 digits, or kept in its low 16 bytes.
    {"340,282,366,920,938,463,463,374,607,431,768,211,455", 16, 16, kUnsigned, 19, 38,
     "33,746,074,317,682,114,550,000,000,000,000,000,000"},
    {"-170,141,183,460,469,231,731,687,303,715,884,105,728", 16, 16, kSigned, 19, 20,
     "-80,000,000,000,000,000,000"},
    {"1", 1, 16, kUnsigned, 38, 0, "100,000,000,000,000,000,000,000,000,000,000,000,000"},
    // Without a limit, the low 16 bytes of a product wider than them (the
    // expected values are the whole products, cut to 16 bytes by Binary): the
    // largest source for a shift of 57, whose product is the largest of them.
    {"340,282,366,920,938,463,463,374,607,431,768,211,455", 16, 16, kUnsigned, 19, 0,
     "3,402,823,669,209,384,634,633,746,074,317,682,114,550,000,000,000,000,000,000"},
    {"6", 1, 16, kUnsigned, 57, 0,
     "6,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000"},
    {"255", 1, 16, kUnsigned, 19, 19, "0"},
};

TEST(MoveBinary, TableOfMoves) {
  for (const MoveCase& c : kMoves) {
    const Bytes source = Binary(c.source, c.source_length);
    const MoveOptions options{
        .signedness = c.signedness, .shift = c.shift, .digit_limit = c.digit_limit};
    Bytes general(c.destination_length, 0xEE);
    Bytes fixed = general;
    MoveBinary(source, general, options);
    shaped::MoveBinary(source, fixed, options);
    const Bytes expected = Binary(c.expected, c.destination_length);
    EXPECT_EQ(HexOf(general), HexOf(expected))
        << c.source << " shift " << c.shift << " limit " << c.digit_limit << " into "
        << c.destination_length << " bytes";
    EXPECT_EQ(HexOf(fixed), HexOf(expected))
        << c.source << " shift " << c.shift << " limit " << c.digit_limit << " into "
        << c.destination_length << " bytes, lengths fixed";
  }
}

TEST(MoveBinary, InPlaceMoveReadsTheFieldBeforeWritingIt) {
  Bytes count = Binary("1,234,567", 4);
  MoveBinary(count, count, {.signedness = kUnsigned, .digit_limit = 5});
  EXPECT_EQ(count, Binary("34,567", 4));
  Bytes doubleword = Binary("-7", 8);
  MoveBinary(doubleword, doubleword, {.signedness = kSigned, .shift = 3});
  EXPECT_EQ(doubleword, Binary("-7,000", 8));
  // The same on fixed lengths.
  BinaryField<4> count_field{};
  StoreBinary(count_field, std::uint32_t{1'234'567});
  MoveBinary(count_field, count_field, {.signedness = kUnsigned, .digit_limit = 5});
  EXPECT_EQ(LoadBinary<std::uint32_t>(count_field), 34'567u);
  BinaryField<8> doubleword_field{};
  StoreBinary(doubleword_field, std::int64_t{-7});
  MoveBinary(doubleword_field, doubleword_field, {.signedness = kSigned, .shift = 3});
  EXPECT_EQ(LoadBinary<std::int64_t>(doubleword_field), -7'000);
}

}  // namespace
}  // namespace benchmk::fields
