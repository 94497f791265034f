/*
 * Pushes a byte range out through the platform's write call until nothing is left, moving the
 * pointer and the count together so that a short write resumes at the first unsent byte.
 */
#include "console/complete_write.h"

#include <cerrno>

#include "platform/platform.h"

namespace benchmk::console {

WriteOutcome WriteCompletely(int handle, const char* bytes, std::size_t count) {
  const platform::Services& system = platform::Current();
  while (count > 0) {
    const platform::WriteResult result = system.write(handle, bytes, count);
    if (result.written > 0) {
      const auto accepted = static_cast<std::size_t>(result.written);
      bytes += accepted;
      count -= accepted;
      continue;
    }
    // A write that accepts nothing and gives no reason would never finish.
    if (result.written == 0) return WriteOutcome::kFailed;
    const int error = result.error;
    if (error == EPIPE) return WriteOutcome::kReaderGone;
    // A full channel is waited on instead of polled in a busy loop; an interrupted write (EINTR)
    // simply goes round again with the same bytes.
    if (error == EAGAIN || error == EWOULDBLOCK) {
      system.await_writable(handle);
    } else if (error != EINTR) {
      return WriteOutcome::kFailed;
    }
  }
  return WriteOutcome::kComplete;
}

}  // namespace benchmk::console
