// The Windows console's wrap at the last column, as a rule of its output
// mode. A rule of the mode's bits only, so that every host builds and tests
// it; windows/services.cpp asks the console for its mode and checks these
// values against the system's own names for them.
#pragma once

#include <cstdint>

namespace benchmk::platform {

// The bits of a console screen buffer's output mode that decide its wrap.
inline constexpr std::uint32_t kVirtualTerminalProcessing = 0x0004;
inline constexpr std::uint32_t kDisableNewlineAutoReturn = 0x0008;

// The console moves the cursor to the next row as soon as a character fills
// the last column, unless a program asked for the deferred wrap of
// terminals: that takes the terminal sequences and no return at the end of a
// row together, either one alone still wraps at once.
constexpr bool WrapsAtLastColumnInMode(std::uint32_t output_mode) {
  constexpr std::uint32_t kDeferredWrap = kVirtualTerminalProcessing | kDisableNewlineAutoReturn;
  return (output_mode & kDeferredWrap) != kDeferredWrap;
}

}  // namespace benchmk::platform
