/*
 * Checks moves that drop decimal places from a signed binary field and round the result, against
 * answers stated in decimal. Binary turns each table row into bytes, which go once through the
 * general call on byte vectors and once through the shaped call; both destinations must then match
 * the same expected bytes. One table mixes values and widths, the other pairs exact halves with
 * the value one below. The last test runs the move with too little stack in a child process, where
 * the destination must keep its bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "exhausted_stack.h"
#include "field_values.h"
#include "fields/field_shapes.h"
#include "fields/numeric_moves.h"
#include "shaped_calls.h"

namespace benchmk::fields {
namespace {

using test_support::Binary;
using test_support::Bytes;
using test_support::HexOf;

struct RoundCase {
  const char* source;
  // Must be wide enough for the signed value, because Binary silently drops whatever does not fit.
  std::size_t source_length;
  std::size_t destination_length;
  // The power of ten divided out: 197,249 with 2 places dropped is 1,972.49, which gives 1,972.
  int dropped_places;
  // Compared after Binary cuts it to the destination's length, so it may be written as the wrapped
  // value: 4 * 10^23 dropping 19 places is 40,000, whose low 16 bits read as -25,536.
  const char* expected;
};

// Half away from zero on the first dropped digit; high bytes dropped.
constexpr RoundCase kRoundings[] = {
    {"80,000,000,000,000,000,076", 16, 2, 19, "8"},
    {"19,725,000,000,000,000,000", 16, 2, 19, "2"},
    {"-19,725,000,000,000,000,000", 16, 2, 19, "-2"},
    {"400,000,000,000,000,000,000,000", 16, 2, 19, "-25,536"},
    {"197,249", 4, 4, 2, "1,972"},
    {"-1,972", 2, 8, 0, "-1,972"},
    // Beyond one limb of dropped places: only the first dropped digit counts.
    {"-170,141,183,460,469,231,731,687,303,715,884,105,728", 16, 16, 38, "-2"},
    {"127", 1, 16, 3, "0"},
    {"-128", 1, 16, 2, "-1"},
};

TEST(MoveRounded, TableOfRoundings) {
  for (const RoundCase& c : kRoundings) {
    const Bytes source = Binary(c.source, c.source_length);
    // The fill is not zero, so a high byte the move leaves unwritten cannot pass for part of a
    // small result.
    Bytes general(c.destination_length, 0xEE);
    Bytes fixed = general;
    MoveRounded(source, general, {.dropped_places = c.dropped_places});
    shaped::MoveRounded(source, fixed, {.dropped_places = c.dropped_places});
    const Bytes expected = Binary(c.expected, c.destination_length);
    EXPECT_EQ(HexOf(general), HexOf(expected)) << c.source << " dropping " << c.dropped_places;
    EXPECT_EQ(HexOf(fixed), HexOf(expected))
        << c.source << " dropping " << c.dropped_places << ", lengths fixed";
  }
}

// A value whose dropped digits are exactly a half (5 then zeros), and the
// value one below it (4 then nines): the half rounds away from zero, the
// other toward it, for either sign.
struct HalfCase {
  // Written without a sign, since the test puts one in front; the source length must therefore
  // hold the negated value as well.
  const char* half;
  const char* below_half;
  std::size_t source_length;
  std::size_t destination_length;
  int dropped_places;
  // May exceed the signed range of the destination, as only bytes are compared: 32,768 and -32,768
  // are both 00 80 in two bytes.
  const char* half_rounded;
  const char* below_half_rounded;
};

constexpr HalfCase kHalves[] = {
    // 16 bytes to 2 dropping 19 places, up to the largest half below 2^127; a
    // quotient of 2^15 or more keeps its low 16 bits.
    {"5,000,000,000,000,000,000", "4,999,999,999,999,999,999", 16, 2, 19, "1", "0"},
    {"15,000,000,000,000,000,000", "14,999,999,999,999,999,999", 16, 2, 19, "2", "1"},
    {"85,000,000,000,000,000,000", "84,999,999,999,999,999,999", 16, 2, 19, "9", "8"},
    {"327,675,000,000,000,000,000,000", "327,674,999,999,999,999,999,999", 16, 2, 19, "32,768",
     "32,767"},
    {"170,141,183,460,469,231,725,000,000,000,000,000,000",
     "170,141,183,460,469,231,724,999,999,999,999,999,999", 16, 2, 19, "17,014,118,346,046,923,173",
     "17,014,118,346,046,923,172"},
    // Every other shape and count of dropped places.
    {"5", "4", 1, 1, 1, "1", "0"},
    {"125", "124", 1, 1, 1, "13", "12"},
    {"19,725", "19,724", 4, 4, 1, "1,973", "1,972"},
    {"19,750", "19,749", 4, 4, 2, "198", "197"},
    {"50,000,000,000,000,000", "49,999,999,999,999,999", 16, 2, 17, "1", "0"},
    {"197,250,000,000,000,000,000", "197,249,999,999,999,999,999", 16, 2, 17, "1,973", "1,972"},
    {"8,500,000,000,000,000,000", "8,499,999,999,999,999,999", 8, 8, 18, "9", "8"},
    {"5,000,000,000,000,000,000", "4,999,999,999,999,999,999", 16, 1, 19, "1", "0"},
    {"123,455,000,000,000,000,000,000", "123,454,999,999,999,999,999,999", 16, 4, 19, "12,346",
     "12,345"},
    {"1,235,000,000,000,000,000,000", "1,234,999,999,999,999,999,999", 9, 2, 19, "124", "123"},
    {"250,000,000,000,000,000,000", "249,999,999,999,999,999,999", 16, 16, 20, "3", "2"},
    {"5,000,000,000,000,000,000,000", "4,999,999,999,999,999,999,999", 16, 1, 22, "1", "0"},
    {"15,000,000,000,000,000,000,000,000,000,000,000,000",
     "14,999,999,999,999,999,999,999,999,999,999,999,999", 16, 1, 37, "2", "1"},
    {"150,000,000,000,000,000,000,000,000,000,000,000,000",
     "149,999,999,999,999,999,999,999,999,999,999,999,999", 16, 16, 38, "2", "1"},
};

TEST(MoveRounded, ExactHalvesRoundAwayFromZeroAndOneLessRoundsBack) {
  for (const HalfCase& c : kHalves) {
    for (const std::string sign : {"", "-"}) {
      for (const auto& [value, rounded] :
           {std::pair{c.half, c.half_rounded}, std::pair{c.below_half, c.below_half_rounded}}) {
        const Bytes source = Binary(sign + value, c.source_length);
        Bytes general(c.destination_length, 0xEE);
        Bytes fixed = general;
        MoveRounded(source, general, {.dropped_places = c.dropped_places});
        shaped::MoveRounded(source, fixed, {.dropped_places = c.dropped_places});
        // A rounded 0 under the minus sign becomes "-0", which Binary turns into all zero bytes,
        // so a negative value rounded to nothing must be stored as plain zero.
        const Bytes expected = Binary(sign + rounded, c.destination_length);
        EXPECT_EQ(HexOf(general), HexOf(expected))
            << sign << value << " dropping " << c.dropped_places << " into " << c.destination_length
            << " bytes";
        EXPECT_EQ(HexOf(fixed), HexOf(expected))
            << sign << value << " dropping " << c.dropped_places << " into " << c.destination_length
            << " bytes, lengths fixed";
      }
    }
  }
}

TEST(MoveRoundedDeathTest, ShortStackEndsTheRunWithRunTimeError18) {
  const Bytes source = Binary("80,000,000,000,000,000,076", 16);
  // Differs from the 8 that the move would store, so a write made before the stack check shows as
  // a changed field.
  Bytes destination = Binary("1234", 2);
  test_support::ExpectStackExhausted(
      [&] { MoveRounded(source, destination, {.dropped_places = 19}); }, destination);
  // The general call ran in a child process with its own memory, so the destination still holds
  // 1234 for this run on fixed lengths.
  test_support::ExpectStackExhausted(
      [&] {
        MoveRounded(FixedSource<16>(source.data(), 16), FixedDestination<2>(destination.data(), 2),
                    {.dropped_places = 19});
      },
      destination);
}

}  // namespace
}  // namespace benchmk::fields
