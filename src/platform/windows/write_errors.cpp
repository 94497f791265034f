/*
 * Translates the error code of a failed Windows write into an errno value with one switch; a code
 * without a case becomes EIO.
 */
#include "platform/windows/write_errors.h"

#include <windows.h>

#include <cerrno>

namespace benchmk::platform {

int ErrnoOfWriteError(unsigned long error) {
  switch (error) {
    case ERROR_NO_DATA:  // the pipe is being closed
    case ERROR_BROKEN_PIPE:
      return EPIPE;
    case ERROR_NETNAME_DELETED:
      return ECONNRESET;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

}  // namespace benchmk::platform
