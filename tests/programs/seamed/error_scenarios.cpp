// Runs that end with a run-time error.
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
