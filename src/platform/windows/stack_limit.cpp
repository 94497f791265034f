// Where the stack area of the process ends, on Windows.
#include <windows.h>

#include <cstdint>

#include "platform/platform.h"
#include "platform/stack_top.h"

namespace benchmk::platform {

constinit std::uintptr_t stack_limit = 0;

StackTopMark StackTopMarkInUse() { return StackTopMark::kThreadStackBounds; }

void RecordStackLimit(const void* /*entry_frame*/, int /*argc*/, char** /*argv*/) {
  // The system reserves the main thread's stack area in one piece and says
  // where it ends; the area reaches down from there by stack_area_size().
  ULONG_PTR low = 0;
  ULONG_PTR top = 0;
  ::GetCurrentThreadStackLimits(&low, &top);
  const std::uintptr_t size = Current().stack_area_size();
  stack_limit = StackLimitBelow(top, size, 0);
}

}  // namespace benchmk::platform
