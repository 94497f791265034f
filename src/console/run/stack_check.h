// The check that enough stack is left, at program entry and on entry to the
// field services that need working stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace benchmk::console {

// The stack the program declares it needs: entry fails with this much or less left.
inline constexpr std::size_t kEntryStackRequirement = 1024;
// What a service must leave free after taking its working stack.
inline constexpr std::size_t kStackReserve = 576;

// Reports run-time error 18 at the call that returns to `return_point`.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseStackExhausted(const void* return_point);

// Bytes from the current frame down to the base of the stack area.
[[gnu::always_inline]] inline std::uintptr_t StackSpaceLeft() {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return here > platform::stack_limit ? here - platform::stack_limit : 0;
}

// Reports run-time error 18 unless `working_stack` bytes of stack can be taken
// with at least kStackReserve bytes left over. Inlined into the service that
// calls it, so the error names the call of that service. Cheap, as it runs on
// every call of those services: one load and two compares when enough is left.
[[gnu::always_inline]] inline void StackCheck(std::size_t working_stack) {
  const std::uintptr_t left = StackSpaceLeft();
  if (working_stack >= left || left - working_stack < kStackReserve) {
    RaiseStackExhausted(__builtin_return_address(0));
  }
}

// Reports run-time error 18 when kEntryStackRequirement bytes or fewer are
// left; inlined into the program's entry, so the error names its call.
[[gnu::always_inline]] inline void EntryStackCheck() {
  if (StackSpaceLeft() <= kEntryStackRequirement) {
    RaiseStackExhausted(__builtin_return_address(0));
  }
}

}  // namespace benchmk::console
