#include "platform/program_memory.h"

#include <windows.h>

// Marks the linker places at the start of the executable image (its DOS
// header) and after its code.
extern "C" {
extern const IMAGE_DOS_HEADER __ImageBase;
extern const char etext[];
}

namespace benchmk::platform {

namespace {

// The bottom of the stack area that the program may not use: the guard page
// and the pages the system keeps for handling a stack overflow.
constexpr std::size_t kGuardedBottom = std::size_t{16} * 1024;

}  // namespace

std::uintptr_t stack_limit = 0;

std::size_t StackAreaSize() {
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

void RecordStackLimit(const void* /*entry_frame*/, int /*argc*/, char** /*argv*/) {
  // The system reserves the main thread's stack area in one piece and says
  // where it ends; the area reaches down from there by stack_area_size().
  ULONG_PTR low = 0;
  ULONG_PTR top = 0;
  ::GetCurrentThreadStackLimits(&low, &top);
  const std::uintptr_t size = Current().stack_area_size();
  stack_limit = top > size ? top - size : 0;
}

}  // namespace benchmk::platform
