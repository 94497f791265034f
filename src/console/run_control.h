// Start and end of the run, run-time error reports and the stack check.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace benchmk::console {

// The exit status the process hands to the system when the run ends.
extern std::uint16_t ReturnCode;

// Run-time error numbers of the built-in catalogue.
inline constexpr int kInsufficientMemory = 10;
inline constexpr int kStackExhausted = 18;
inline constexpr int kSystemVersionTooOld = 27;

// The process entry: start steps, then the speed test. Does not return.
[[noreturn]] void ProgramStart(int argc, char** argv);

// Ends the run normally with ReturnCode. Does not return.
[[noreturn]] void EndRun();

// Reports run-time error `number` on standard error and ends the run with 99.
[[noreturn]] void ReportRunTimeError(int number);

// Set when a write to standard output failed for a reason other than a reader
// that has gone; a run that would end with 0 then ends with 2.
void NoteOutputFailure();

// Reports run-time error 18 unless `working_stack` bytes of stack can be taken
// with at least 576 bytes left over. Cheap: called on every call of the services
// that need working stack.
[[noreturn]] void RaiseStackExhausted();
inline constexpr std::size_t kStackReserve = 576;

[[gnu::always_inline]] inline void StackCheck(std::size_t working_stack) {
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const std::uintptr_t left = here > platform::stack_limit ? here - platform::stack_limit : 0;
  if (working_stack >= left || left - working_stack < kStackReserve) [[unlikely]] {
    RaiseStackExhausted();
  }
}

}  // namespace benchmk::console
