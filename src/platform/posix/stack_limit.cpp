// Where the stack area of the process ends, on POSIX systems.
#if BENCHMK_HAVE_GETAUXVAL_EXECFN
#include <sys/auxv.h>
#endif
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

#if !BENCHMK_HAVE_GETAUXVAL_EXECFN
// The environment's strings, for where they lie (POSIX declares it for the
// program to give).
extern "C" char** environ;  // NOLINT(readability-redundant-declaration)
#endif

namespace benchmk::platform {

constinit std::uintptr_t stack_limit = 0;

void RecordStackLimit(const void* entry_frame, int argc, char** argv) {
  const std::uintptr_t size = Current().stack_area_size();
  std::uintptr_t top = reinterpret_cast<std::uintptr_t>(entry_frame);
  // The system puts the argument strings above the first frame, the
  // environment strings above them and the program's file name last, at the
  // very top of the area (the Linux kernel and qemu-user alike). The end of
  // the file name, which the auxiliary vector points to, therefore marks the
  // top. Where there is no auxiliary vector to ask, the end of the highest
  // environment or argument string stands in: it lies in the area's last
  // page, unless the file name above it reaches into another. Strings that lie
  // elsewhere (a caller that built its own argument vector, an environment
  // changed before the start) are not on this stack and are passed over.
  const auto raise_top_to = [&](const char* string) {
    const auto end = reinterpret_cast<std::uintptr_t>(string) + std::strlen(string) + 1;
    if (end > top && end - top < size) top = end;
  };
  if (argc > 0 && argv != nullptr && argv[argc - 1] != nullptr) raise_top_to(argv[argc - 1]);
#if BENCHMK_HAVE_GETAUXVAL_EXECFN
  if (const unsigned long file_name = ::getauxval(AT_EXECFN); file_name != 0) {
    // The auxiliary vector holds its addresses as integers.
    raise_top_to(reinterpret_cast<const char*>(file_name));  // NOLINT(performance-no-int-to-ptr)
  }
#else
  // Only where the strings lie and end is used, never what they say.
  for (char** string = environ; string != nullptr && *string != nullptr; ++string) {
    raise_top_to(*string);
  }
#endif
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  if (page > 0) top = (top + page - 1) / page * page;
  stack_limit = top > size ? top - size : 0;
}

}  // namespace benchmk::platform
