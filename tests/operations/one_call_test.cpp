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

using namespace testing;

// Bytes of one field, from an offset, that a call must leave.
struct Write {
  std::string_view field;
  std::size_t offset;
  Bytes bytes;
};

struct Case {
  std::string_view name;
  void (*setup)();  // inputs the call reads; nullptr for none
  void (*call)();
  std::vector<Write> writes;
};

constexpr std::uint8_t kPoison = 0xA5;

void PackedTotalZero() { PackedTotal = {{0x00, 0x00, 0x00, 0x00, 0x0C}}; }

const Bytes kThousands = Repeated(LittleEndian(std::int16_t{1000}), 10);

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Test01Operation", nullptr, Test01Operation, {{"WorkHalfword", 0, LittleEndian(std::int16_t{201})}}},
      {"Test01Reference", nullptr, Test01Reference, {{"WorkHalfword", 0, LittleEndian(std::int16_t{200})}}},
      {"Test02Operation", nullptr, Test02Operation, {{"WorkHalfword", 0, LittleEndian(std::int16_t{301})}}},
      {"Test02Reference", nullptr, Test02Reference, {{"WorkHalfword", 0, LittleEndian(std::int16_t{1})}}},
      {"Test03Operation", nullptr, Test03Operation,
       {{"WorkHalfword", 0, {0xE8, 0x03}}, {"MarkerWord", 0, LittleEndian(std::int32_t{1})}}},
      {"Test03Reference", nullptr, Test03Reference, {{"MarkerWord", 0, LittleEndian(std::int32_t{1})}}},
      {"Test04Operation", nullptr, Test04Operation,
       {{"HalfwordTable", 0, kThousands}, {"MarkerWord", 0, LittleEndian(std::int32_t{1})}}},
      {"Test04Reference", nullptr, Test04Reference, {{"MarkerWord", 0, LittleEndian(std::int32_t{1})}}},
      {"Test05Operation", nullptr, Test05Operation, {{"WorkFullword", 0, LittleEndian(std::int32_t{20'000'001})}}},
      {"Test05Reference", nullptr, Test05Reference, {{"WorkFullword", 0, {0x00, 0x2D, 0x31, 0x01}}}},
      {"Test06Operation", nullptr, Test06Operation, {{"WorkDoubleword", 0, LittleEndian(std::int64_t{257})}}},
      {"Test06Reference", nullptr, Test06Reference, {{"WorkDoubleword", 0, LittleEndian(std::int64_t{1})}}},
      {"Test07Operation", PackedTotalZero, Test07Operation,
       {{"PackedAddend", 0, {0x00, 0x45, 0x6C}}, {"PackedTotal", 0, {0x00, 0x00, 0x00, 0x45, 0x6C}}}},
      {"Test07Reference", nullptr, Test07Reference, {{"PackedAddend", 0, {0x00, 0x45, 0x6C}}}},
      {"Test08Preparation", nullptr, Test08Preparation,
       {{"ElementTable", ElementOffset(6, 8), LittleEndian(std::uint32_t{123'456'700})},
        {"ElementTable", ElementOffset(8, 6), LittleEndian(std::uint32_t{765'432'100})}}},
      {"Test08Operation", Test08Preparation, Test08Operation,
       {{"TableIndex", 0, LittleEndian(std::int32_t{7})},
        {"ElementTable", ElementOffset(7, 7), LittleEndian(std::uint32_t{16})}}},
      {"Test08Reference", nullptr, Test08Reference, {{"TableIndex", 0, LittleEndian(std::int32_t{7})}}},
      {"Test09Operation", nullptr, Test09Operation, {{"Text4", 0, Chars("0102")}}},
      {"Test09Reference", nullptr, Test09Reference, {{"Text4", 0, Chars(" 1 2")}}},
      {"Test10Operation", nullptr, Test10Operation, {{"StartSelector", 0, LittleEndian(std::int32_t{20'000})}}},
      {"Test10Reference", nullptr, Test10Reference, {{"StartSelector", 0, LittleEndian(std::int32_t{0})}}},
      {"Test11Preparation", nullptr, Test11Preparation, {{"WorkDoubleword", 0, LittleEndian(std::int64_t{0})}}},
      {"Test11Operation", Test11Preparation, Test11Operation, {{"WorkDoubleword", 0, LittleEndian(std::int64_t{1})}}},
      {"Test12Operation", nullptr, Test12Operation,
       {{"WorkHalfword", 0, LittleEndian(std::int16_t{64})}, {"RootResult", 0, LittleEndian(std::int16_t{8})}}},
      {"Test12Reference", nullptr, Test12Reference, {{"WorkHalfword", 0, LittleEndian(std::int16_t{64})}}},
      {"Test13Operation", nullptr, Test13Operation,
       {{"StringTarget", 0, Chars("ABCDE")}, {"MarkerWord", 0, LittleEndian(std::int32_t{1})}}},
      {"Test13Reference", nullptr, Test13Reference, {{"MarkerWord", 0, LittleEndian(std::int32_t{1})}}},
  };
  return cases;
}

// Every field but the sources starts with bytes no operation writes, so that
// "whatever it held before" and "left alone" are both seen.
TEST(OneCall, WritesItsValuesAndNothingElse) {
  const WorkFieldsRestorer restorer;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (const WorkField& field : AllWorkFields()) {
      if (field.name != "StringSources") std::fill(field.bytes.begin(), field.bytes.end(), kPoison);
    }
    if (c.setup != nullptr) c.setup();
    std::vector<Bytes> expected;
    for (const WorkField& field : AllWorkFields()) {
      Bytes bytes(field.bytes.begin(), field.bytes.end());
      for (const Write& write : c.writes) {
        if (write.field == field.name) {
          std::copy(write.bytes.begin(), write.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(write.offset));
        }
      }
      expected.push_back(std::move(bytes));
    }
    c.call();
    const auto fields = AllWorkFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto [at, want] = std::mismatch(fields[i].bytes.begin(), fields[i].bytes.end(),
                                            expected[i].begin());
      EXPECT_TRUE(at == fields[i].bytes.end())
          << fields[i].name << " differs at byte " << (at - fields[i].bytes.begin()) << ": "
          << int{*at} << ", expected " << int{*want};
    }
  }
}

}  // namespace
}  // namespace benchmk::operations
