// The system calls of the platform table on POSIX systems.
#include "platform/system_calls.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace benchmk::platform {

WriteResult WriteBytes(int handle, const void* bytes, std::size_t count) {
  const ssize_t n = ::write(handle, bytes, count);
  if (n < 0) return {-1, errno};
  return {static_cast<long>(n), 0};
}

void AwaitWritable(int handle) {
  pollfd wanted{handle, POLLOUT, 0};
  ::poll(&wanted, 1, -1);
}

bool IsTerminal(int handle) { return ::isatty(handle) == 1; }

int TerminalColumns(int handle) {
  struct winsize size {};
  if (::ioctl(handle, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// Terminals wrap deferred: the cursor stays in the last column after a full row.
bool WrapsAtLastColumn(int /*handle*/) { return false; }

void* ObtainBlock(std::size_t size) { return std::calloc(1, size); }

int SystemMajorVersion() {
  struct utsname name {};
  if (::uname(&name) != 0) return 1;
  return std::atoi(name.release);
}

[[noreturn]] void EndProcess(int status) { ::_exit(status); }

}  // namespace benchmk::platform
