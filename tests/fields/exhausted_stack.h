// Running a service with the stack limit just below its caller, so that its
// stack check fails: the run ends with run-time error 18 and status 99, and
// the field the service would have written is untouched.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/platform.h"
#include "support/captured_line_end.h"

namespace benchmk::fields::test_support {

// The field under watch in the child process, and the bytes it must keep.
inline std::span<const std::uint8_t> watched_field;
inline std::vector<std::uint8_t> watched_bytes;

// The child's exit: says whether the field kept its bytes, then ends with the status.
[[noreturn]] inline void ExitTellingWhetherUntouched(int status) {
  const bool untouched = std::equal(watched_field.begin(), watched_field.end(),
                                    watched_bytes.begin(), watched_bytes.end());
  const char* verdict = untouched ? "field untouched\n" : "field changed\n";
  platform::RealServices().write(platform::kStandardError, verdict, std::strlen(verdict));
  platform::RealServices().exit_process(status);
  std::abort();
}

// Runs `call` in a child process (a death test, so that the run's once-only
// state starts fresh) with the stack limit 256 bytes below this frame.
template <typename Call>
void ExpectStackExhausted(Call call, std::span<const std::uint8_t> field) {
  const std::string& kEnd = benchmk::test_support::kCapturedLineEnd;
  EXPECT_EXIT(
      {
        watched_field = field;
        watched_bytes.assign(field.begin(), field.end());
        platform::Current().exit_process = ExitTellingWhetherUntouched;
        platform::stack_limit = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - 256;
        call();
        platform::stack_limit = 0;
      },
      ::testing::ExitedWithCode(99),
      "^" + kEnd + "TMX0018: Stack exhausted" + kEnd + "         Error detected at offset .*" +
          kEnd + "field untouched\n$");
}

}  // namespace benchmk::fields::test_support
