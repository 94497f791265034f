#include "platform/complete_write.h"

#include <cerrno>

namespace benchmk::platform {

WriteOutcome WriteCompletely(int handle, const char* bytes, std::size_t count) {
  const Services& system = Current();
  while (count > 0) {
    const WriteResult result = system.write(handle, bytes, count);
    if (result.written > 0) {
      const auto accepted = static_cast<std::size_t>(result.written);
      bytes += accepted;
      count -= accepted;
      continue;
    }
    // A write that accepts nothing and gives no reason would never finish.
    if (result.written == 0) return WriteOutcome::kFailed;
    const int error = result.error;
    // A pipe whose reader has closed it, or a socket whose peer has reset it.
    if (error == EPIPE || error == ECONNRESET) return WriteOutcome::kReaderGone;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      system.await_writable(handle);
    } else if (error != EINTR) {
      return WriteOutcome::kFailed;
    }
  }
  return WriteOutcome::kComplete;
}

}  // namespace benchmk::platform
