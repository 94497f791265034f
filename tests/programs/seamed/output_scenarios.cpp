// Runs whose writes to standard output are cut short or fail.
#include <cerrno>

#include "common_seams.h"
#include "console/run/run_control.h"
#include "operations/failure_stop.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

using platform::Current;
using platform::RealServices;
using platform::WriteResult;

// Writes to standard output in turn: interrupted before anything is written,
// refused for now (as on a non-blocking handle), then at most 7 bytes taken.
WriteResult ShortWrite(int handle, const void* bytes, std::size_t count) {
  static unsigned calls = 0;
  if (handle != platform::kStandardOutput) return RealServices().write(handle, bytes, count);
  switch (calls++ % 3) {
    case 0:
      return {-1, EINTR};
    case 1:
      return {-1, EAGAIN};
    default:
      return RealServices().write(handle, bytes, count < 7 ? count : 7);
  }
}

Registration short_writes("short-writes", [] {
  Current().read_clock = FixedClock;
  Current().write = ShortWrite;
});

Registration failing_output("failing-output", [] { Current().write = FailingOutput; });

// The output fails, then a run-time error: the error's 99 wins.
Registration failing_output_then_error("failing-output-then-error", [] {
  Current().write = FailingOutput;
  Current().read_clock = []() -> platform::ClockReading {
    console::ReportRunTimeError(console::kStackExhausted);
  };
});

// The output fails, then a self-check: the failed check's status wins.
Registration failing_output_then_failed_check("failing-output-then-failed-check", [] {
  Current().write = FailingOutput;
  Current().read_clock = []() -> platform::ClockReading { operations::FailureStop(); };
});

}  // namespace
}  // namespace benchmk::seamed
