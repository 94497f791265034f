#include "console/run/stack_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/captured_line_end.h"
#include "support/subprocess.h"

#include "support/restored.h"

namespace benchmk::console {
namespace {

// A service entry with exactly `left` bytes of stack below its frame.
[[gnu::noinline]] void ServiceWithStackLeft(std::size_t working_stack, std::uintptr_t left) {
  platform::stack_limit = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - left;
  StackCheck(working_stack);
}

[[gnu::noinline]] void EntryWithStackLeft(std::uintptr_t left) {
  platform::stack_limit = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - left;
  EntryStackCheck();
}

const std::string kStackExhausted =
    test_support::kCapturedLineEnd + "TMX0018: Stack exhausted" + test_support::kCapturedLineEnd;

TEST(StackCheckDeathTest, ServicesKeepTheReserveFreeAndEntryNeedsMoreThan1024) {
  const test_support::Restored<std::uintptr_t> limit(platform::stack_limit);
  struct Case {
    std::size_t working;  // 0: the entry check
    std::uintptr_t left;
    bool passes;
  };
  for (const Case c :
       {Case{44, 44 + 576, true}, Case{44, 44 + 575, false}, Case{40, 40 + 576, true},
        Case{40, 40 + 575, false}, Case{44, 44, false}, Case{44, 10, false}, Case{0, 1025, true},
        Case{0, 1024, false}, Case{0, 0, false}}) {
    const auto check = [&] {
      if (c.working == 0) {
        EntryWithStackLeft(c.left);
      } else {
        ServiceWithStackLeft(c.working, c.left);
      }
    };
    if (c.passes) {
      check();
    } else {
      EXPECT_EXIT(check(), ::testing::ExitedWithCode(99), kStackExhausted)
          << c.working << " bytes wanted, " << c.left << " left";
    }
  }
}

// The space left is the real distance to the base of the stack area.
[[gnu::noinline]] std::uintptr_t SpaceLeftBelow(std::size_t depth) {
  char used[4096];
  std::memset(used, 1, sizeof used);
  asm volatile("" : : "r"(used) : "memory");
  return depth == 0 ? StackSpaceLeft() : SpaceLeftBelow(depth - 1);
}

TEST(StackCheck, SpaceLeftShrinksAsTheStackGrows) {
  const test_support::Restored<std::uintptr_t> limit(platform::stack_limit);
  platform::RecordStackLimit(__builtin_frame_address(0), 0, nullptr);
  const std::uintptr_t here = StackSpaceLeft();
  const std::uintptr_t deeper = SpaceLeftBelow(16);
  EXPECT_GT(here, deeper + std::uintptr_t{16} * 4096);
  EXPECT_LE(here, platform::Current().stack_area_size());
}

// The limit recorded at the start lies within the stack area, however much
// the environment strings above the first frame take of it: a run that uses
// the stack down to the services' reserve above the limit ends without a
// fault (under qemu-user too, whose stack area is fixed at its start).
TEST(StackLimit, TheStackIsUsableDownToTheRecordedLimit) {
  struct Case {
    int variables;       // added to the environment
    std::size_t length;  // bytes of each
  };
  for (const Case c : {Case{0, 0}, Case{1, 5'000}, Case{1, 100'000}, Case{8, 100'000}}) {
    test_support::ProcessOptions options;
    for (int i = 0; i < c.variables; ++i) {
      options.added_environment.push_back("BENCHMK_FILL" + std::to_string(i) + "=" +
                                          std::string(c.length, 'x'));
    }
    const test_support::ProcessOutcome outcome =
        test_support::RunProcess(test_support::SeamedPath(), {"stack-to-limit"}, options);
    EXPECT_TRUE(outcome.exited) << c.variables << " x " << c.length << ": signal "
                                << outcome.signal;
    EXPECT_EQ(outcome.status, 0) << c.variables << " x " << c.length;
    EXPECT_EQ(outcome.standard_error, "stack used down to the limit\n")
        << c.variables << " x " << c.length;
  }
}

}  // namespace
}  // namespace benchmk::console
