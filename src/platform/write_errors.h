// The errno value that stands for a failed WriteFile's error on Windows, so
// that the shared code completes and judges Windows writes as it does POSIX
// ones. A function of the error's number only, so that every host builds and
// tests it; windows/services.cpp checks these values against the system's
// own names for them.
#pragma once

#include <cerrno>
#include <cstdint>

namespace benchmk::platform {

// The WriteFile errors that the run tells apart.
inline constexpr std::uint32_t kErrorInvalidHandle = 6;       // ERROR_INVALID_HANDLE
inline constexpr std::uint32_t kErrorHandleDiskFull = 39;     // ERROR_HANDLE_DISK_FULL
inline constexpr std::uint32_t kErrorNetnameDeleted = 64;     // ERROR_NETNAME_DELETED
inline constexpr std::uint32_t kErrorBrokenPipe = 109;        // ERROR_BROKEN_PIPE
inline constexpr std::uint32_t kErrorDiskFull = 112;          // ERROR_DISK_FULL
inline constexpr std::uint32_t kErrorNoData = 232;            // ERROR_NO_DATA
inline constexpr std::uint32_t kErrorPipeNotConnected = 233;  // ERROR_PIPE_NOT_CONNECTED

// A pipe whose reader has gone gives EPIPE: its reader closed it
// (ERROR_BROKEN_PIPE), it is being closed (ERROR_NO_DATA), or no process is
// at its other end any more (ERROR_PIPE_NOT_CONNECTED, as a closed pipe
// gives to a later write). A connection reset gives ECONNRESET, a full disk
// ENOSPC, a handle that is not open EBADF, and any other error EIO.
constexpr int ErrnoOfWriteError(std::uint32_t error) {
  switch (error) {
    case kErrorBrokenPipe:
    case kErrorNoData:
    case kErrorPipeNotConnected:
      return EPIPE;
    case kErrorNetnameDeleted:
      return ECONNRESET;
    case kErrorDiskFull:
    case kErrorHandleDiskFull:
      return ENOSPC;
    case kErrorInvalidHandle:
      return EBADF;
    default:
      return EIO;
  }
}

}  // namespace benchmk::platform
