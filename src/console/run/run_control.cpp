#include "console/run/run_control.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

#include "console/run/code_position.h"
#include "console/run/command_line.h"
#include "console/run/exit_status.h"
#include "console/run/message_catalogue.h"
#include "console/run/stack_check.h"
#include "platform/complete_write.h"
#include "platform/platform.h"
#include "platform/signal_actions.h"

namespace benchmk::console {

constinit ExitStatus ReturnCode = ExitStatus::kComplete;

namespace {

// The state of the ending. The termination routine can run between any two
// steps of the run, so these are atomics that the machine holds lock-free:
// those are safe in a signal handler, where a lock could be held by the very
// code the signal interrupted. A flag is an int, not a bool: some machines
// (RISC-V) have atomic instructions for whole words only, and their compilers
// make a bool atomic through a library call that they cannot promise to be
// lock-free. The exchange keeps "only once" true however many endings meet.
using RunFlag = std::atomic<int>;
static_assert(RunFlag::is_always_lock_free && std::atomic<const void*>::is_always_lock_free);
constinit RunFlag termination_begun{0};
constinit RunFlag error_report_begun{0};
constinit RunFlag program_registered{0};
// The return point of the call that ended the run; named by an error report.
constinit std::atomic<const void*> stop_location{nullptr};

// The command line as the start read it; nothing in the run looks at it.
constinit CommandLine TheCommandLine{};

// The location line is message 1 with its "TMX0001: " replaced by spaces.
constexpr std::size_t kLocationIndent = 9;

void RecordStopLocation(const void* return_point) {
  const void* none = nullptr;
  stop_location.compare_exchange_strong(none, return_point);
}

// The steps of an ending that run once, however many endings meet.
void BeginEnding(const void* return_point) {
  if (termination_begun.exchange(1) != 0) return;
  RecordStopLocation(return_point);
  // The run starts no other programs and opens no files, and console output
  // is unbuffered: there is nothing to end, close or flush.
}

[[noreturn]] void EndRunAt(const void* return_point) {
  BeginEnding(return_point);
  platform::PutBackSignalActions();
  platform::Current().exit_process(static_cast<int>(ReturnCode));
  std::abort();  // only an exit entry of a test program that returned gets here
}

// Called by the system when the process is ended from outside. Writes
// nothing; the process ends by the same signal, with the status the system
// gives for it. Async-signal-safe: atomics and signal calls only.
void TerminationRoutine(int signal) {
  BeginEnding(nullptr);
  platform::PutBackSignalActions();
  platform::EndBySignal(signal);
}

void WriteToStandardError(const char* bytes, std::size_t count) {
  // A report that cannot be written changes nothing: the run ends with 99 anyway.
  static_cast<void>(platform::WriteCompletely(platform::kStandardError, bytes, count));
}

}  // namespace

[[gnu::noinline]] void ProgramStart(int argc, char** argv, RunBody run) {
  // Where the command line and the stack lie. What the environment says is
  // never read.
  platform::RecordStackLimit(__builtin_frame_address(0), argc, argv);
  // Before anything can be written, the error report of the version check
  // included: a reader that has gone, or a file-size limit, must not end the
  // process; the write fails instead.
  platform::IgnoreWriteSignals();
  if (platform::Current().system_major_version() == 0) ReportRunTimeError(kSystemVersionTooOld);
  // No handler for division faults: the operating system cannot pass over a
  // faulting division and resume, and the field services never divide by zero.
  program_registered = 1;
  platform::CatchTerminationSignals(TerminationRoutine);
  TheCommandLine = ReadCommandLine(argc, argv);
  EntryStackCheck();
  ReturnCode = ExitStatus::kComplete;
  run();
  EndRun();  // a run body that returns ends the run as complete
}

[[gnu::noinline]] void EndRun() { EndRunAt(__builtin_return_address(0)); }

[[gnu::noinline]] void ReportRunTimeError(int number) {
  ReportRunTimeError(number, __builtin_return_address(0));
}

void ReportRunTimeError(int number, const void* return_point) {
  RecordOutcome(ExitStatus::kRunTimeError);
  // An error raised while a report is written, or while the run ends after
  // one, adds nothing.
  if (error_report_begun.exchange(1) != 0) EndRunAt(return_point);

  std::array<char, kMessageBufferSize> message;
  WriteToStandardError("\r\n", 2);
  std::size_t length = FetchMessage(number, {}, message);
  WriteToStandardError(message.data(), length);

  RecordStopLocation(return_point);
  const LocationInserts location(stop_location.load(), program_registered.load() != 0);
  length = FetchMessage(kLocationMessage, location.Inserts(), message);
  std::fill_n(message.begin(), std::min(length, kLocationIndent), ' ');
  WriteToStandardError(message.data(), length);

  EndRunAt(return_point);
}

void RaiseStackExhausted(const void* return_point) {
  ReportRunTimeError(kStackExhausted, return_point);
}

}  // namespace benchmk::console
