#include "platform/platform.h"

#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace benchmk::platform {

namespace {

WriteResult WriteBytes(int handle, const void* bytes, std::size_t count) {
  const ssize_t n = ::write(handle, bytes, count);
  if (n < 0) return {-1, errno};
  return {static_cast<long>(n), 0};
}

bool IsTerminal(int handle) { return ::isatty(handle) == 1; }

int TerminalColumns(int handle) {
  struct winsize size {};
  if (::ioctl(handle, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

ClockReading ReadClock() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  ::localtime_r(&now.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

void* ObtainBlock(std::size_t size) { return std::calloc(1, size); }

int SystemMajorVersion() {
  struct utsname name {};
  if (::uname(&name) != 0) return 1;
  return std::atoi(name.release);
}

[[noreturn]] void ExitProcess(int status) { ::_exit(status); }

constexpr Services kReal{WriteBytes, IsTerminal, TerminalColumns, ReadClock,
                         ObtainBlock, SystemMajorVersion, ExitProcess};
Services current = kReal;

}  // namespace

Services& Current() { return current; }
const Services& RealServices() { return kReal; }

std::uintptr_t stack_limit = 0;

void RecordStackLimit(const void* entry_frame) {
  struct rlimit limit {};
  std::uintptr_t size = 8u << 20;
  if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    size = limit.rlim_cur;
  }
  const auto entry = reinterpret_cast<std::uintptr_t>(entry_frame);
  stack_limit = entry > size ? entry - size : 0;
}

}  // namespace benchmk::platform
