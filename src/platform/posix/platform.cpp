/*
 * Binds the system calls of a POSIX platform into one table of function pointers. The table exists
 * twice: a constant copy with the real calls, and a changeable one that starts out equal to it.
 * Code that calls through Current() can be given other functions by assigning entries, while
 * RealServices() keeps handing out the originals.
 */
#include "platform/platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/program_memory.h"
#include "platform/signal_actions.h"

namespace benchmk::platform {

namespace {

WriteResult WriteBytes(int handle, const void* bytes, std::size_t count) {
  const ssize_t n = ::write(handle, bytes, count);
  // The error number leaves with the result, before another call can overwrite errno.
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
  // 0 means the width is not known, as for a file or a pipe, where the query fails.
  if (::ioctl(handle, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// Terminals wrap deferred: the cursor stays in the last column after a full row.
bool WrapsAtLastColumn(int /*handle*/) { return false; }

void* ObtainBlock(std::size_t size) { return std::calloc(1, size); }

int SystemMajorVersion() {
  struct utsname name {};
  if (::uname(&name) != 0) return 1;
  // atoi stops at the first character that is no digit: "6.1.0" gives 6.
  return std::atoi(name.release);
}

[[noreturn]] void ExitProcess(int status) { ::_exit(status); }

constexpr Services kReal{
    .write = WriteBytes,
    .await_writable = AwaitWritable,
    .is_terminal = IsTerminal,
    .terminal_columns = TerminalColumns,
    .wraps_at_last_column = WrapsAtLastColumn,
    .read_real_time = ReadRealTime,
    .read_clock = ReadClock,
    .obtain_block = ObtainBlock,
    .system_major_version = SystemMajorVersion,
    .stack_area_size = StackAreaSize,
    .program_code = ProgramCode,
    .ignore_write_signals = IgnoreWriteSignals,
    .catch_termination_signals = CatchTerminationSignals,
    .put_back_signal_actions = PutBackSignalActions,
    .end_by_signal = EndBySignal,
    .exit_process = ExitProcess,
};
Services current = kReal;

}  // namespace

Services& Current() { return current; }
const Services& RealServices() { return kReal; }

}  // namespace benchmk::platform
