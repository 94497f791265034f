// The thin layer between the program and the operating system.
//
// What the program asks of the system and a test must be able to answer in
// its stead (writes to the output handles, the terminal, the clock, the
// console's working block, the system version, the stack area's size, the
// program's code, the end of the process) goes through the table returned by
// Current(). Each system defines its real calls as the table's initial value
// in one file, posix/services.cpp or windows/services.cpp, whichever the
// build chose. A test program replaces single entries to drive one path of a
// run (a refused block, a failing write, a given time of day).
//
// What no test answers in the system's stead is a plain call: the signal
// actions (signal_actions.h), and the stack limit below, which tests set
// directly. Nothing here reads arguments or environment variables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace benchmk::platform {

// Output handles as the system numbers them.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// A full reading of the clock: the time of day and the date, in UTC. Two
// readings a day or more apart, or across midnight, differ by their date.
struct ClockReading {
  int hours;       // 0 to 23
  int minutes;     // 0 to 59
  int seconds;     // 0 to 59
  int hundredths;  // 0 to 99, truncated
  // Whole days since 1970-01-01; 0 where a test's clock gives no date.
  std::int32_t days = 0;
};

// Outcome of one write call: bytes accepted, or the error number the system gave.
struct WriteResult {
  long written;  // -1 on failure
  int error;     // when written is -1 an errno value (Windows: the error's counterpart), else 0
};

// Where the program's own machine code lies: addresses from begin up to, not
// including, end. Empty (begin == end) when it cannot be learnt.
struct CodeRange {
  std::uintptr_t begin;
  std::uintptr_t end;
};

struct Services {
  // One write of the bytes to the handle (write(2); WriteFile on the raw
  // handle on Windows); no retry, no buffering, no translation of line ends.
  WriteResult (*write)(int handle, const void* bytes, std::size_t count);
  // Waits until the handle can take bytes again after a write that would have blocked.
  void (*await_writable)(int handle);
  // Whether the handle is a terminal.
  bool (*is_terminal)(int handle);
  // The terminal's width in columns, or 0 when it cannot be learnt.
  int (*terminal_columns)(int handle);
  // Whether the terminal moves the cursor to the next row as soon as a
  // character fills the last column of a row (the Windows console), instead
  // of leaving it there until the next character comes (deferred wrap).
  bool (*wraps_at_last_column)(int handle);
  // The clock's full reading: the real-time clock as date and time of day in
  // UTC (clock.h). No zone is looked up: only differences of readings are
  // ever shown.
  ClockReading (*read_clock)();
  // The console's working block; nullptr when the system refuses it.
  void* (*obtain_block)(std::size_t size);
  // The major version of the operating system.
  int (*system_major_version)();
  // The size in bytes that the stack area of the process may reach.
  std::size_t (*stack_area_size)();
  // Where the program's own code lies.
  CodeRange (*program_code)();
  // Ends the process with the status. Does not return.
  void (*exit_process)(int status);
};

// The table in force. Starts with the real calls.
Services& Current();

// The real calls, for putting an entry back.
const Services& RealServices();

// Lowest address the program may use as stack, set at program start. It
// stays out of the table: the stack check compares the stack pointer with it
// on every call of the services that need stack, so it is a plain variable,
// not a call, and a test that needs another limit stores one here.
extern std::uintptr_t stack_limit;

// Records the stack limit: the top of the stack area lies at or above the
// entry frame and the strings the system placed there (on Windows the system
// tells where the thread's stack area ends); the area reaches down by the
// stack_area_size() of the table in force, which is where a test changes it.
// Defined in the system's stack_limit.cpp; what marks the top there is
// stack_top.h's StackTopMarkInUse().
void RecordStackLimit(const void* entry_frame, int argc, char** argv);

}  // namespace benchmk::platform
