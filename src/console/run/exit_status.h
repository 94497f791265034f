// The exit status of a run, and which of several outcomes decides it.
#pragma once

#include <cstdint>

namespace benchmk::console {

// How a run ended, as the status the process hands to the system.
enum class ExitStatus : std::uint16_t {
  kComplete = 0,          // every test ran, the report reached its reader (or the reader left)
  kSelfCheckFailed = 1,   // a self-check found a wrong result: "Compiler Fehler"
  kReportIncomplete = 2,  // a write to standard output failed: the report is not whole
  kRunTimeError = 99,     // a run-time error was reported on standard error
};

// The graver of two outcomes: a run-time error outweighs a failed self-check,
// which outweighs an incomplete report, which outweighs a complete run.
constexpr ExitStatus Graver(ExitStatus a, ExitStatus b) {
  constexpr auto rank = [](ExitStatus status) {
    switch (status) {
      case ExitStatus::kComplete:
        return 0;
      case ExitStatus::kReportIncomplete:
        return 1;
      case ExitStatus::kSelfCheckFailed:
        return 2;
      case ExitStatus::kRunTimeError:
        return 3;
    }
    return 3;
  };
  return rank(a) >= rank(b) ? a : b;
}

// The status the run will end with: set to kComplete at program start, and
// raised by every later outcome to the graver of the two.
extern ExitStatus ReturnCode;

// Records an outcome of the run; the exit status becomes the graver one.
inline void RecordOutcome(ExitStatus outcome) { ReturnCode = Graver(ReturnCode, outcome); }

}  // namespace benchmk::console
