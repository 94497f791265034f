// The real calls of the platform table on POSIX systems, and the table,
// which starts with them.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/platform.h"

#if BENCHMK_HAVE_CODE_MARKS
// Marks the linker places at the start of the executable image and after its
// code (GNU ld, gold and lld do; the build checks that they link).
extern "C" {
[[gnu::visibility("hidden")]] extern const char __executable_start[];
[[gnu::visibility("hidden")]] extern const char etext[];
}
#endif

namespace benchmk::platform {

namespace {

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

ClockReading ReadClock() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return ClockReadingAt(
      {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int64_t>(now.tv_nsec)});
}

void* ObtainBlock(std::size_t size) { return std::calloc(1, size); }

int SystemMajorVersion() {
  struct utsname name {};
  if (::uname(&name) != 0) return 1;
  return std::atoi(name.release);
}

// RLIMIT_STACK, or the usual 8 MiB when the limit is unlimited or unknown.
std::size_t StackAreaSize() {
  constexpr std::size_t kUsual = std::size_t{8} << 20;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUsual;
  return static_cast<std::size_t>(limit.rlim_cur);
}

// From the start of the executable image to the end of its code, as the
// linker marks them; empty where the linker marks neither, and the error
// report then says it found no position.
CodeRange ProgramCode() {
#if BENCHMK_HAVE_CODE_MARKS
  const auto begin = reinterpret_cast<std::uintptr_t>(__executable_start);
  const auto end = reinterpret_cast<std::uintptr_t>(etext);
  if (begin != 0 && end > begin) return {begin, end};
#endif
  return {0, 0};
}

[[noreturn]] void EndProcess(int status) { ::_exit(status); }

constexpr Services kReal{
    .write = WriteBytes,
    .await_writable = AwaitWritable,
    .is_terminal = IsTerminal,
    .terminal_columns = TerminalColumns,
    .wraps_at_last_column = WrapsAtLastColumn,
    .read_clock = ReadClock,
    .obtain_block = ObtainBlock,
    .system_major_version = SystemMajorVersion,
    .stack_area_size = StackAreaSize,
    .program_code = ProgramCode,
    .exit_process = EndProcess,
};
constinit Services current = kReal;

}  // namespace

Services& Current() { return current; }
const Services& RealServices() { return kReal; }

}  // namespace benchmk::platform
