// Running a service with the stack limit just below the caller, so that its
// stack check fails, and seeing the run end with status 99.
#pragma once

#include <cstdint>
#include <functional>

#include "console/run_control.h"
#include "platform/platform.h"

namespace benchmk::fields::testing {

struct ProcessEnded {
  int status;
};

[[noreturn]] inline void ThrowInsteadOfExit(int status) { throw ProcessEnded{status}; }

// The exit status the call ended the run with, or -1 when it returned.
inline int ExitStatusWithStackExhausted(const std::function<void()>& call) {
  const auto saved_limit = platform::stack_limit;
  const auto saved_exit = platform::Current().exit_process;
  const auto saved_code = console::ReturnCode;
  platform::stack_limit = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - 256;
  platform::Current().exit_process = ThrowInsteadOfExit;
  int status = -1;
  try {
    call();
  } catch (const ProcessEnded& ended) {
    status = ended.status;
  }
  platform::stack_limit = saved_limit;
  platform::Current().exit_process = saved_exit;
  console::ReturnCode = saved_code;
  return status;
}

}  // namespace benchmk::fields::testing
