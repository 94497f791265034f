// Where the stack area of the process ends, on POSIX systems.
#if BENCHMK_HAVE_GETAUXVAL_EXECFN
#include <sys/auxv.h>
#endif
#include <unistd.h>

#include <cstdint>

#include "platform/platform.h"
#include "platform/stack_top.h"

#if !BENCHMK_HAVE_GETAUXVAL_EXECFN
// The environment's strings, for where they lie (POSIX declares it for the
// program to give).
extern "C" char** environ;  // NOLINT(readability-redundant-declaration)
#endif

namespace benchmk::platform {

constinit std::uintptr_t stack_limit = 0;

StackTopMark StackTopMarkInUse() {
#if BENCHMK_HAVE_GETAUXVAL_EXECFN
  return StackTopMark::kProgramFileName;
#else
  return StackTopMark::kHighestString;
#endif
}

void RecordStackLimit(const void* entry_frame, int argc, char** argv) {
  const std::uintptr_t size = Current().stack_area_size();
  const auto frame = reinterpret_cast<std::uintptr_t>(entry_frame);
  // The system puts the argument strings above the first frame, the
  // environment strings above them and the program's file name last, at the
  // very top of the area (the Linux kernel and qemu-user alike). The end of
  // the file name, which the auxiliary vector points to, therefore marks the
  // top. Where there is no auxiliary vector to ask, the end of the highest
  // environment or argument string stands in: it lies in the area's last
  // page, unless the file name above it reaches into another.
  std::uintptr_t top = frame;
  // argv[argc] is the null pointer that ends the list.
  if (argc > 0 && argv != nullptr) top = TopRaisedToStrings(top, frame, size, argv + argc - 1);
#if BENCHMK_HAVE_GETAUXVAL_EXECFN
  // The auxiliary vector holds its addresses as integers.
  const char* const file_name[] = {
      reinterpret_cast<const char*>(::getauxval(AT_EXECFN)),  // NOLINT(performance-no-int-to-ptr)
      nullptr};
  top = TopRaisedToStrings(top, frame, size, file_name);
#else
  top = TopRaisedToStrings(top, frame, size, environ);
#endif
  const long page = ::sysconf(_SC_PAGESIZE);
  stack_limit = StackLimitBelow(top, size, page > 0 ? static_cast<std::uintptr_t>(page) : 0);
}

}  // namespace benchmk::platform
