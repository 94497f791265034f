// The Windows console's wrap as a rule of its output mode, on every host:
// deferred only with both the terminal sequences and no return at the end
// of a row, whatever the other bits say.
#include "platform/console_modes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace benchmk::platform {
namespace {

// The other bits of an output mode: processed output, wrap at the end of a
// line, the grid of the far-eastern code pages.
constexpr std::uint32_t kProcessedOutput = 0x0001;
constexpr std::uint32_t kWrapAtEndOfLine = 0x0002;
constexpr std::uint32_t kGridWorldwide = 0x0010;

TEST(ConsoleModes, WrapIsDeferredOnlyWithBothFlags) {
  constexpr std::uint32_t kBoth = kVirtualTerminalProcessing | kDisableNewlineAutoReturn;
  struct Case {
    std::uint32_t mode;
    bool wraps_at_last_column;
  };
  for (const std::uint32_t others :
       {std::uint32_t{0}, kProcessedOutput | kWrapAtEndOfLine, kGridWorldwide, ~kBoth}) {
    for (const Case c : {Case{0, true}, Case{kVirtualTerminalProcessing, true},
                         Case{kDisableNewlineAutoReturn, true}, Case{kBoth, false}}) {
      EXPECT_EQ(WrapsAtLastColumnInMode(c.mode | others), c.wraps_at_last_column)
          << std::hex << "mode " << (c.mode | others);
    }
  }
}

}  // namespace
}  // namespace benchmk::platform
