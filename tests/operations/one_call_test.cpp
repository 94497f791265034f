// What one call of each operation, reference operation and preparation writes,
// and that it writes nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "operations/binary_operations.h"
#include "operations/character_operations.h"
#include "operations/packed_operations.h"
#include "operations/self_checking_operations.h"
#include "work_field_access.h"

namespace benchmk::operations {
namespace {

using namespace test_support;

// Bytes of one field, from an offset, that a call must leave.
struct Write {
  // Matched by text against the names AllWorkFields gives. A name that matches none adds nothing
  // to the expected bytes, so the call's real write then shows up as a difference.
  std::string_view field;
  // Counted in bytes, also for tables.
  std::size_t offset;
  // Offset plus length must stay within the field, since the copy into the expected bytes checks
  // no bounds.
  Bytes bytes;
};

struct Case {
  std::string_view name;
  void (*call)();
  // Whatever is not listed must stay as it was just before the call. For "ABCDE" in StringTarget,
  // the bytes after the fifth must still be poison.
  std::vector<Write> writes;
  // Runs after the poisoning and before the snapshot, so its own writes count as earlier contents
  // and need no entry in `writes`.
  void (*setup)() = nullptr;  // inputs the call reads
};

// Not zero, because zero bytes are often part of a result: Half(1) is 01 00, and over a zeroed
// field a call that skipped the upper byte would pass.
constexpr std::uint8_t kPoison = 0xA5;

// The parameter type of these three helpers fixes the width, whatever the literal: Half(201) is
// the two bytes C9 00.
Bytes Half(std::int16_t value) { return LittleEndian(value); }
Bytes Full(std::int32_t value) { return LittleEndian(value); }
Bytes Double(std::int64_t value) { return LittleEndian(value); }
// A 16-byte value from its two limbs.
Bytes Wide(std::uint64_t high, std::uint64_t low) {
  // The low limb comes first, as in little-endian memory: 8 * 10^19 is 4 * 2^64 +
  // 0x563918244f400000, so its ninth byte is 04.
  Bytes bytes = LittleEndian(low);
  const Bytes upper = LittleEndian(high);
  bytes.insert(bytes.end(), upper.begin(), upper.end());
  return bytes;
}

// Test07Operation adds to the total it finds, and poison is no packed number, as A is not a
// decimal digit. Here nine zero digits precede the plus sign C, so one call leaves 45 6C at the
// end.
void PackedTotalZero() { PackedTotal = {{0x00, 0x00, 0x00, 0x00, 0x0C}}; }

const std::vector<Case>& Cases() {
  const Bytes thousands = Repeated(Half(1000), 10);
  const Bytes packed456 = {0x00, 0x45, 0x6C};
  // Test 8's quotient is scaled by 100 first: 123,456,700 * 100 / 765,432,100 is 16.1, cut to 16.
  static const std::vector<Case> cases = {
      {"Test01Operation", Test01Operation, {{"WorkHalfword", 0, Half(201)}}},
      {"Test01Reference", Test01Reference, {{"WorkHalfword", 0, Half(200)}}},
      {"Test02Operation", Test02Operation, {{"WorkHalfword", 0, Half(301)}}},
      {"Test02Reference", Test02Reference, {{"WorkHalfword", 0, Half(1)}}},
      {"Test03Operation",
       Test03Operation,
       {{"WorkHalfword", 0, {0xE8, 0x03}}, {"MarkerWord", 0, Full(1)}}},
      {"Test03Reference", Test03Reference, {{"MarkerWord", 0, Full(1)}}},
      {"Test04Operation",
       Test04Operation,
       {{"HalfwordTable", 0, thousands}, {"MarkerWord", 0, Full(1)}}},
      {"Test04Reference", Test04Reference, {{"MarkerWord", 0, Full(1)}}},
      {"Test05Operation", Test05Operation, {{"WorkFullword", 0, Full(20'000'001)}}},
      {"Test05Reference", Test05Reference, {{"WorkFullword", 0, {0x00, 0x2D, 0x31, 0x01}}}},
      {"Test06Operation", Test06Operation, {{"WorkDoubleword", 0, Double(257)}}},
      {"Test06Reference", Test06Reference, {{"WorkDoubleword", 0, Double(1)}}},
      {"Test07Operation",
       Test07Operation,
       {{"PackedAddend", 0, packed456}, {"PackedTotal", 0, {0x00, 0x00, 0x00, 0x45, 0x6C}}},
       PackedTotalZero},
      {"Test07Reference", Test07Reference, {{"PackedAddend", 0, packed456}}},
      {"Test08Preparation",
       Test08Preparation,
       {{"ElementTable", ElementOffset(6, 8), LittleEndian(std::uint32_t{123'456'700})},
        {"ElementTable", ElementOffset(8, 6), LittleEndian(std::uint32_t{765'432'100})}}},
      {"Test08Operation",
       Test08Operation,
       {{"TableIndex", 0, Full(7)},
        {"ScaledDividend", 0, Double(12'345'670'000)},
        {"ElementTable", ElementOffset(7, 7), Full(16)}},
       Test08Preparation},
      {"Test08Reference", Test08Reference, {{"TableIndex", 0, Full(7)}}},
      {"Test09Operation", Test09Operation, {{"Text4", 0, Chars("0102")}}},
      {"Test09Reference", Test09Reference, {{"Text4", 0, Chars(" 1 2")}}},
      {"Test10Operation",
       Test10Operation,
       {{"StartSelector", 0, Full(20'000)}, {"TallyCount", 0, Full(20'000)}}},
      {"Test10Reference", Test10Reference, {{"StartSelector", 0, Full(0)}}},
      {"Test11Preparation", Test11Preparation, {{"WorkDoubleword", 0, Double(0)}}},
      {"Test11Operation", Test11Operation, {{"WorkDoubleword", 0, Double(1)}}, Test11Preparation},
      {"Test12Operation",
       Test12Operation,
       {{"WorkHalfword", 0, Half(64)},
        {"WidenedBase", 0, Wide(0x22, 0xb1c8c1227a000000)},  // 64 with 19 places
        {"RootOfBase", 0, Wide(0x4, 0x563918244f400000)},    // 8 with 19 places
        {"RootResult", 0, Half(8)}}},
      {"Test12Reference", Test12Reference, {{"WorkHalfword", 0, Half(64)}}},
      {"Test13Operation",
       Test13Operation,
       {{"StringTarget", 0, Chars("ABCDE")}, {"MarkerWord", 0, Full(1)}}},
      {"Test13Reference", Test13Reference, {{"MarkerWord", 0, Full(1)}}},
  };
  return cases;
}

// Every field but the sources starts with bytes no operation writes, so that
// "whatever it held before" and "left alone" are both seen.
TEST(OneCall, WritesItsValuesAndNothingElse) {
  // Must stand before the loop, whose first fill destroys the contents the fields came with.
  const WorkFieldsRestorer restorer;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (const WorkField& field : AllWorkFields()) {
      // The sources keep their contents because Test13Operation joins them without a setup. They
      // are still compared after the call.
      if (field.name != "StringSources") std::ranges::fill(field.bytes, kPoison);
    }
    if (c.setup != nullptr) c.setup();
    std::vector<Bytes> expected;
    for (const WorkField& field : AllWorkFields()) {
      // A copy, because field.bytes refers to the live storage that the call is about to change.
      Bytes bytes(field.bytes.begin(), field.bytes.end());
      for (const Write& write : c.writes) {
        // Several writes may name one field, as the two elements of Test08Preparation do; each is
        // laid over the same copy.
        if (write.field == field.name) {
          const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(write.offset);
          std::copy(write.bytes.begin(), write.bytes.end(), at);
        }
      }
      // Kept in the order of AllWorkFields, as the comparison pairs fields and expectations by
      // index.
      expected.push_back(std::move(bytes));
    }
    c.call();
    const auto fields = AllWorkFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto [at, want] =
          std::mismatch(fields[i].bytes.begin(), fields[i].bytes.end(), expected[i].begin());
      // The message dereferences both iterators, which is valid because it is evaluated only on a
      // failure, when neither is at its end.
      EXPECT_TRUE(at == fields[i].bytes.end())
          << fields[i].name << " differs at byte " << (at - fields[i].bytes.begin()) << ": "
          << int{*at} << ", expected " << int{*want};
    }
  }
}

}  // namespace
}  // namespace benchmk::operations
