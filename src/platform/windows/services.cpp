// The real calls of the platform table on Windows, and the table, which
// starts with them: the Win32 calls behind the same entries as on POSIX
// systems. Writes go to the raw standard handles with one WriteFile each,
// past the C run-time's text mode, which would double every carriage return;
// failures are given as the errno values the shared code knows.
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "platform/clock.h"
#include "platform/console_modes.h"
#include "platform/platform.h"
#include "platform/write_errors.h"

// Marks the linker places at the start of the executable image (its DOS
// header) and after its code.
extern "C" {
extern const IMAGE_DOS_HEADER __ImageBase;
extern const char etext[];
}

namespace benchmk::platform {

// The rules of console_modes.h and write_errors.h are written with the
// numbers of the system's names.
static_assert(kVirtualTerminalProcessing == ENABLE_VIRTUAL_TERMINAL_PROCESSING);
static_assert(kDisableNewlineAutoReturn == DISABLE_NEWLINE_AUTO_RETURN);
static_assert(kErrorInvalidHandle == ERROR_INVALID_HANDLE);
static_assert(kErrorHandleDiskFull == ERROR_HANDLE_DISK_FULL);
static_assert(kErrorNetnameDeleted == ERROR_NETNAME_DELETED);
static_assert(kErrorBrokenPipe == ERROR_BROKEN_PIPE);
static_assert(kErrorDiskFull == ERROR_DISK_FULL);
static_assert(kErrorNoData == ERROR_NO_DATA);
static_assert(kErrorPipeNotConnected == ERROR_PIPE_NOT_CONNECTED);

namespace {

HANDLE StandardHandle(int handle) {
  return ::GetStdHandle(handle == kStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

WriteResult WriteBytes(int handle, const void* bytes, std::size_t count) {
  const HANDLE target = StandardHandle(handle);
  // WriteFile takes a 32-bit count; a longer run is completed by the caller.
  const auto wanted = static_cast<DWORD>(count < MAXDWORD ? count : MAXDWORD);
  DWORD written = 0;
  if (::WriteFile(target, bytes, wanted, &written, nullptr) == 0) {
    return {-1, ErrnoOfWriteError(::GetLastError())};
  }
  // A pipe in the old non-blocking mode accepts nothing while it is full.
  if (written == 0 && wanted > 0 && ::GetFileType(target) == FILE_TYPE_PIPE) return {-1, EAGAIN};
  return {static_cast<long>(written), 0};
}

void AwaitWritable(int /*handle*/) { ::Sleep(1); }

bool IsTerminal(int handle) {
  // A console screen buffer accepts the console mode query; the NUL device,
  // which the C run-time also counts as a terminal, does not.
  DWORD mode = 0;
  return ::GetConsoleMode(StandardHandle(handle), &mode) != 0;
}

int TerminalColumns(int handle) {
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (::GetConsoleScreenBufferInfo(StandardHandle(handle), &screen) == 0) return 0;
  // Text wraps at the width of the screen buffer, not of the window.
  return screen.dwSize.X;
}

bool WrapsAtLastColumn(int handle) {
  DWORD mode = 0;
  if (::GetConsoleMode(StandardHandle(handle), &mode) == 0) return false;
  return WrapsAtLastColumnInMode(mode);
}

// The system clock counts 100-nanosecond ticks since 1601-01-01 UTC.
ClockReading ReadClock() {
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  constexpr std::int64_t kSecondsFrom1601To1970 = 11'644'473'600;
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const auto ticks =
      static_cast<std::int64_t>(std::uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime);
  return ClockReadingAt(
      {ticks / kTicksPerSecond - kSecondsFrom1601To1970, ticks % kTicksPerSecond * 100});
}

void* ObtainBlock(std::size_t size) {
  return ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

int SystemMajorVersion() {
  // The low byte of the version word; never 0 on any Windows.
  return static_cast<int>(LOBYTE(LOWORD(::GetVersion())));
}

// The main thread's stack reservation less its guarded bottom: the guard
// page and the pages the system keeps for handling a stack overflow.
std::size_t StackAreaSize() {
  constexpr std::size_t kGuardedBottom = std::size_t{16} * 1024;
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  ::GetCurrentThreadStackLimits(&low, &high);
  return high - low > kGuardedBottom ? high - low - kGuardedBottom : 0;
}

CodeRange ProgramCode() {
  // Offsets in the location line count from the image's base, where its
  // headers begin, as the image's own addresses do.
  const auto begin = reinterpret_cast<std::uintptr_t>(&__ImageBase);
  const auto end = reinterpret_cast<std::uintptr_t>(etext);
  if (end <= begin) return {0, 0};
  return {begin, end};
}

[[noreturn]] void EndProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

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
