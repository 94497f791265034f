// The errno value that stands for a failed WriteFile's error, so that the
// shared code completes and judges Windows writes as it does POSIX ones.
#pragma once

namespace benchmk::platform {

// A pipe whose reader has gone (ERROR_NO_DATA, ERROR_BROKEN_PIPE) gives
// EPIPE, a connection reset ECONNRESET, a full disk ENOSPC, a handle that is
// not open EBADF, and any other error EIO.
int ErrnoOfWriteError(unsigned long error);

}  // namespace benchmk::platform
