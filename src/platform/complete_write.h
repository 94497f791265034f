// Writing a run of bytes to an output handle in full.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace benchmk::platform {

enum class WriteOutcome {
  kComplete,    // every byte was accepted
  kReaderGone,  // a pipe or socket whose reader has gone: the bytes are lost, no fault of the run
  kFailed,      // any other failure (a full disk, an I/O error): the rest of the bytes are lost
};

// Writes the bytes through the platform's write call, completing writes that
// were cut short (fewer bytes accepted, interrupted by a signal, or refused
// for now on a non-blocking handle). Nothing is written about a failure.
WriteOutcome WriteCompletely(int handle, const char* bytes, std::size_t count);

}  // namespace benchmk::platform
