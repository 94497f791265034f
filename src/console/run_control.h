// Start and end of the run, run-time error reports and the stack check.
#pragma once

#include <cstdint>

#include "console/stack_check.h"

namespace benchmk::console {

// The exit status the process hands to the system when the run ends.
extern std::uint16_t ReturnCode;

// Run-time error numbers of the built-in catalogue.
inline constexpr int kInsufficientMemory = 10;
inline constexpr int kStackExhausted = 18;
inline constexpr int kSystemVersionTooOld = 27;

// The process entry: start steps, then the speed test. Does not return.
[[noreturn]] void ProgramStart(int argc, char** argv);

// Ends the run with ReturnCode (see NoteOutputFailure). Does not return.
[[noreturn]] void EndRun();

// Reports run-time error `number` on standard error and ends the run with 99.
// The location line names the call of ReportRunTimeError, or the call that
// returns to `return_point`.
[[noreturn]] void ReportRunTimeError(int number);
[[noreturn]] void ReportRunTimeError(int number, const void* return_point);

// Notes that a write to standard output failed for a reason other than a
// reader that has gone; a run that would end with 0 then ends with 2.
void NoteOutputFailure();

}  // namespace benchmk::console
