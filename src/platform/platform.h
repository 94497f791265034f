// The thin layer between the program and the operating system.
//
// Everything the program asks of the system (writes to its output handles, the
// terminal, the clock, the console's working block, the system version, the end
// of the process) goes through the table returned by Services(). The program
// installs the real calls; a test replaces single entries to drive an error path
// (a refused block, a failing write, a given time of day) and puts them back.
// Nothing here reads arguments or environment variables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace benchmk::platform {

// Output handles as the system numbers them.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// The local time of day, as the clock gives it.
struct ClockReading {
  int hours;       // 0 to 23
  int minutes;     // 0 to 59
  int seconds;     // 0 to 59
  int hundredths;  // 0 to 99, truncated
};

// Outcome of one write call: bytes accepted, or the error number the system gave.
struct WriteResult {
  long written;  // -1 on failure
  int error;     // errno when written is -1, else 0
};

struct Services {
  // One write(2) of the bytes to the handle; no retry, no buffering.
  WriteResult (*write)(int handle, const void* bytes, std::size_t count);
  // Whether the handle is a terminal.
  bool (*is_terminal)(int handle);
  // The terminal's width in columns, or 0 when it cannot be learnt.
  int (*terminal_columns)(int handle);
  // The local time of day from the real-time clock.
  ClockReading (*read_clock)();
  // The console's working block; nullptr when the system refuses it.
  void* (*obtain_block)(std::size_t size);
  // The major version of the operating system.
  int (*system_major_version)();
  // Ends the process with the status. Never returns (a test may throw instead).
  void (*exit_process)(int status);
};

// The table in force. Starts with the real calls.
Services& Current();

// The real calls, for putting an entry back.
const Services& RealServices();

// Lowest address the program may use as stack, set at program start. The
// stack check compares the stack pointer with it on every call of the
// services that need stack, so it is a plain variable, not a call.
extern std::uintptr_t stack_limit;

// Records the stack limit from the stack pointer at entry and the system's stack size.
void RecordStackLimit(const void* entry_frame);

}  // namespace benchmk::platform
