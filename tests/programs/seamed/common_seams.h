// Platform entries that several scenarios share.
#pragma once

#include <cerrno>

#include "platform/platform.h"

namespace benchmk::seamed {

// Always noon: every result line shows 0,00 and the output is the same on every run.
inline platform::ClockReading FixedClock() { return {12, 0, 0, 0}; }

// Standard output fails with an I/O error; standard error works.
inline platform::WriteResult FailingOutput(int handle, const void* bytes, std::size_t count) {
  if (handle == platform::kStandardOutput) return {-1, EIO};
  return platform::RealServices().write(handle, bytes, count);
}

}  // namespace benchmk::seamed
