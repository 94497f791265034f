// The stack limit the program records at its start, put to use: the stack is
// used down to where the field services may take it, and the run ends there.
#include <cstddef>
#include <cstdint>

#include "console/run/stack_check.h"
#include "platform/platform.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

// Uses the stack a frame at a time until the next frame would reach below
// `lowest`; the deepest frame ends some hundreds of bytes above it.
[[gnu::noinline]] void UseStackDownTo(std::uintptr_t lowest) {
  volatile char block[256];
  block[0] = 1;
  const auto here = reinterpret_cast<std::uintptr_t>(&block[0]);
  if (here >= lowest + 3 * sizeof block) UseStackDownTo(lowest);
  block[sizeof block - 1] = block[0];
}

// Right after the stack limit is recorded (the version query comes next), the
// stack is used down to the reserve a service keeps free above the limit; a
// limit set below the real base of the stack area ends the run with a fault.
Registration stack_to_limit("stack-to-limit", [] {
  platform::Current().system_major_version = [] {
    UseStackDownTo(platform::stack_limit + console::kStackReserve);
    constexpr char kReached[] = "stack used down to the limit\n";
    platform::RealServices().write(platform::kStandardError, kReached, sizeof kReached - 1);
    platform::RealServices().exit_process(0);
    return 0;
  };
});

}  // namespace
}  // namespace benchmk::seamed
