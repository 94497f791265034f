/*
 * Records the stack limit and clears the exit status before the speed test runs; an error sets
 * status 99 and leaves through the same exit call as a normal end.
 */
#include "console/run_control.h"

#include "driver/run_speed_test.h"
#include "platform/platform.h"

namespace benchmk::console {

std::uint16_t ReturnCode = 0;

void ProgramStart(int, char**) {
  platform::RecordStackLimit(__builtin_frame_address(0));
  ReturnCode = 0;
  driver::RunSpeedTest();
}

void EndRun() {
  platform::Current().exit_process(ReturnCode);
  __builtin_unreachable();
}

void ReportRunTimeError(int) {
  ReturnCode = 99;
  EndRun();
}

void NoteOutputFailure() {}

void RaiseStackExhausted() { ReportRunTimeError(kStackExhausted); }

}  // namespace benchmk::console
