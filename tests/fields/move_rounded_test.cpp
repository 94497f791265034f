#include <gtest/gtest.h>

#include "field_values.h"
#include "fields/numeric_moves.h"
#include "stack_check.h"

namespace benchmk::fields {
namespace {

using testing::Binary;
using testing::Bytes;
using testing::HexOf;

struct RoundCase {
  const char* source;
  std::size_t source_length;
  std::size_t destination_length;
  int dropped_places;
  const char* expected;
};

// Half away from zero on the first dropped digit; high bytes dropped.
constexpr RoundCase kRoundings[] = {
    {"80,000,000,000,000,000,076", 16, 2, 19, "8"},
    {"85,000,000,000,000,000,000", 16, 2, 19, "9"},
    {"-85,000,000,000,000,000,000", 16, 2, 19, "-9"},
    {"84,999,999,999,999,999,999", 16, 2, 19, "8"},
    {"400,000,000,000,000,000,000,000", 16, 2, 19, "-25,536"},
    {"197,250,000,000,000,000,000", 16, 2, 17, "1,973"},
    {"197,249,999,999,999,999,999", 16, 2, 17, "1,972"},
    {"-50,000,000,000,000,000", 16, 2, 17, "-1"},
    {"49,999,999,999,999,999", 16, 2, 17, "0"},
    {"-49,999,999,999,999,999", 16, 2, 17, "0"},
    {"-19,725", 4, 4, 1, "-1,973"},
    {"197,249", 4, 4, 2, "1,972"},
    {"-1,972", 2, 8, 0, "-1,972"},
    // Beyond one word of dropped places: only the first dropped digit counts.
    {"-170,141,183,460,469,231,731,687,303,715,884,105,728", 16, 16, 38, "-2"},
    {"150,000,000,000,000,000,000,000,000,000,000,000,000", 16, 16, 38, "2"},
    {"149,999,999,999,999,999,999,999,999,999,999,999,999", 16, 16, 38, "1"},
    {"5,000,000,000,000,000,000,000", 16, 1, 22, "1"},
    {"4,999,999,999,999,999,999,999", 16, 1, 22, "0"},
    {"5,000,000,000,000,000,000", 16, 1, 19, "1"},
    {"127", 1, 16, 3, "0"},
    {"-128", 1, 16, 2, "-1"},
};

TEST(MoveRounded, TableOfRoundings) {
  for (const RoundCase& c : kRoundings) {
    const Bytes source = Binary(c.source, c.source_length);
    Bytes destination(c.destination_length, 0xEE);
    MoveRounded(source.data(), source.size(), destination.data(), destination.size(),
                c.dropped_places);
    EXPECT_EQ(HexOf(destination), HexOf(Binary(c.expected, c.destination_length)))
        << c.source << " dropping " << c.dropped_places;
  }
}

TEST(MoveRoundedDeathTest, ShortStackEndsTheRunWithRunTimeError18) {
  const Bytes source = Binary("80,000,000,000,000,000,076", 16);
  Bytes destination = Binary("1234", 2);
  testing::ExpectStackExhausted([&] { MoveRounded(source.data(), 16, destination.data(), 2, 19); },
                                destination);
}

}  // namespace
}  // namespace benchmk::fields
