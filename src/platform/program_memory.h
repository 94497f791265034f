// The real calls of the platform table that describe the program's memory:
// its stack area and its code.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace benchmk::platform {

// RLIMIT_STACK, or the usual 8 MiB when the limit is unlimited or unknown; on
// Windows the main thread's stack reservation less its guarded bottom.
std::size_t StackAreaSize();

// From the start of the executable image (on Windows its image base) to the
// end of its code, as the linker marks them; empty when the linker provided
// no marks.
CodeRange ProgramCode();

}  // namespace benchmk::platform
