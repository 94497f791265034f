// Start and end of the run, and run-time error reports.
#pragma once

namespace benchmk::console {

// Run-time error numbers of the built-in catalogue.
inline constexpr int kInsufficientMemory = 10;
inline constexpr int kStackExhausted = 18;
inline constexpr int kSystemVersionTooOld = 27;

// The work of the run, entered once the start is done; it ends the run itself.
using RunBody = void (*)();

// The process entry: the start steps, then `run`. Does not return.
[[noreturn]] void ProgramStart(int argc, char** argv, RunBody run);

// Ends the run with the exit status its outcomes decide (exit_status.h).
// Does not return.
[[noreturn]] void EndRun();

// Reports run-time error `number` on standard error and ends the run with 99.
// The location line names the call of ReportRunTimeError, or the call that
// returns to `return_point`.
[[noreturn]] void ReportRunTimeError(int number);
[[noreturn]] void ReportRunTimeError(int number, const void* return_point);

}  // namespace benchmk::console
