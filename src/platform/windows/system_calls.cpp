// The system calls of the platform table on Windows: the Win32 calls behind
// the same entries as on POSIX systems. Writes go to the raw standard handles with one WriteFile
// each, past the C run-time's text mode, which would double every carriage
// return; failures are given as the errno values the shared code knows.
#include "platform/system_calls.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows/write_errors.h"

namespace benchmk::platform {

namespace {

HANDLE StandardHandle(int handle) {
  return ::GetStdHandle(handle == kStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

}  // namespace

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
  // The console moves the cursor to the next row when the last column is
  // written, unless a program asked for the deferred wrap of terminals.
  DWORD mode = 0;
  if (::GetConsoleMode(StandardHandle(handle), &mode) == 0) return false;
  constexpr DWORD kDeferredWrap = ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
  return (mode & kDeferredWrap) != kDeferredWrap;
}

void* ObtainBlock(std::size_t size) {
  return ::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

int SystemMajorVersion() {
  // The low byte of the version word; never 0 on any Windows.
  return static_cast<int>(LOBYTE(LOWORD(::GetVersion())));
}

[[noreturn]] void EndProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace benchmk::platform
