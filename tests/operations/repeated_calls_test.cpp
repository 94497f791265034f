// What many calls leave, and the self-checks on correct results.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "driver/repetition.h"
#include "fields/representations.h"
#include "operations/binary_operations.h"
#include "operations/character_operations.h"
#include "operations/packed_operations.h"
#include "operations/self_checking_operations.h"
#include "work_field_access.h"

namespace benchmk::operations {
namespace {

using fields::LoadBinary;
using fields::StoreBinary;
using namespace test_support;

// Each call sets its field before adding to it, so nothing grows from call to call.
TEST(RepeatedCalls, LeaveTheSameAsOneCall) {
  const WorkFieldsRestorer restorer;
  for (const std::int32_t calls : {1, 2, 1000}) {
    SCOPED_TRACE(calls);
    driver::Repeat(calls, Test05Operation);
    EXPECT_EQ(LoadBinary<std::int32_t>(WorkFullword), 20'000'001);
    driver::Repeat(calls, Test06Operation);
    EXPECT_EQ(LoadBinary<std::int64_t>(WorkDoubleword), 257);
  }
}

// The total is never set by the operation: it grows by 456 per call, past the
// 8 declared digits into the spare first half-byte.
TEST(RepeatedCalls, PackedTotalGrowsBy456PerCall) {
  const WorkFieldsRestorer restorer;
  PackedTotal = {{0x00, 0x00, 0x00, 0x00, 0x0C}};
  struct Case {
    std::int32_t calls_so_far;
    Bytes total;
  };
  std::int32_t done = 0;
  for (const Case& c :
       {Case{1, {0x00, 0x00, 0x00, 0x45, 0x6C}}, Case{2, {0x00, 0x00, 0x00, 0x91, 0x2C}},
        Case{3, {0x00, 0x00, 0x01, 0x36, 0x8C}}, Case{400'000, {0x18, 0x24, 0x00, 0x00, 0x0C}}}) {
    driver::Repeat(c.calls_so_far - done, Test07Operation);
    done = c.calls_so_far;
    EXPECT_EQ(Bytes(std::begin(PackedTotal.bytes), std::end(PackedTotal.bytes)), c.total) << done;
  }
  driver::Repeat(1000, Test07Reference);
  EXPECT_EQ(Bytes(std::begin(PackedTotal.bytes), std::end(PackedTotal.bytes)),
            (Bytes{0x18, 0x24, 0x00, 0x00, 0x0C}));
}

// The quotient is cut to the elements' two places, not rounded.
TEST(TableDivision, CutsTheQuotientToTwoPlaces) {
  const WorkFieldsRestorer restorer;
  struct Case {
    std::uint32_t dividend, divisor, quotient;
  };
  for (const Case c :
       {Case{123'456'700, 765'432'100, 16}, Case{200, 300, 66}, Case{300, 200, 150}}) {
    StoreBinary(ElementTable[ElementOffset(6, 8) / 4], c.dividend);
    StoreBinary(ElementTable[ElementOffset(8, 6) / 4], c.divisor);
    Test08Operation();
    EXPECT_EQ(LoadBinary<std::uint32_t>(ElementTable[ElementOffset(7, 7) / 4]), c.quotient)
        << c.dividend << " / " << c.divisor;
  }
}

// A check that finds the right value returns and writes nothing; a failing
// one would end the process with "Compiler Fehler" and status 1 (see the
// failure paths). Run in a child, so that such an end is seen, not taken.
TEST(SelfChecksDeathTest, ReturnOnTheRightResults) {
  EXPECT_EXIT(
      {
        driver::Repeat(1, Test10Operation);
        CheckCharacterCount();
        Test11Preparation();
        driver::Repeat(1'000'000, Test11Operation);
        CheckDoublewordCount();
        Test12Operation();
        CheckRoot();
        std::fputs("all three checks returned", stderr);
        std::fflush(stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "^all three checks returned$");
}

}  // namespace
}  // namespace benchmk::operations
