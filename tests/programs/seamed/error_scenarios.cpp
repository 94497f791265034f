// Runs that end with a run-time error.
#include <cstdint>

#include "common_seams.h"
#include "console/run/run_control.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

using platform::Current;
using platform::RealServices;

// Error 10 at the first line.
Registration refused_block("refused-block", [] {
  Current().obtain_block = [](std::size_t) -> void* { return nullptr; };
});

// Error 18 at entry: a stack area far smaller than the program's requirement.
Registration small_stack("small-stack",
                         [] { Current().stack_area_size = [] { return std::size_t{512}; }; });

// Error 18 inside test 12's operation loop: from its first stamp on, the
// stack limit lies above the driver's frame, so the stack check of the root's
// services (the only checks after the start) fails on their first call. The error is then
// reached through the loop's indirect call of the operation.
Registration stack_short_in_test_12("stack-short-in-test-12", [] {
  Current().read_clock = [] {
    static int reads = 0;
    constexpr int kTest12FirstStamp = 33;
    if (++reads == kTest12FirstStamp) {
      platform::stack_limit = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) + 4096;
    }
    return FixedClock();
  };
});

// Error 27 in the start, before the program is registered.
Registration system_version_zero("system-version-zero",
                                 [] { Current().system_major_version = [] { return 0; }; });

// Error 10 at a call that lies outside the program's known code.
Registration unknown_code("unknown-code", [] {
  Current().obtain_block = [](std::size_t) -> void* { return nullptr; };
  Current().program_code = [] { return platform::CodeRange{0, 0}; };
});

// Error 27, and error 18 raised while its report is written: after the
// report's error line the second error adds nothing.
Registration error_during_report("error-during-report", [] {
  Current().system_major_version = [] { return 0; };
  Current().write = [](int handle, const void* bytes, std::size_t count) {
    static int error_writes = 0;
    const platform::WriteResult result = RealServices().write(handle, bytes, count);
    if (handle == platform::kStandardError && ++error_writes == 2) {
      console::ReportRunTimeError(console::kStackExhausted);
    }
    return result;
  };
});

}  // namespace
}  // namespace benchmk::seamed
