#include "platform/program_memory.h"

#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

// Marks the linker places at the start of the executable image and after its
// code. Weak, so that a linker without them leaves them null instead of
// failing the link; the error report then says it found no position.
extern "C" {
[[gnu::weak, gnu::visibility("hidden")]] extern const char __executable_start[];
[[gnu::weak, gnu::visibility("hidden")]] extern const char etext[];
}

namespace benchmk::platform {

std::uintptr_t stack_limit = 0;

std::size_t StackAreaSize() {
  constexpr std::size_t kUsual = std::size_t{8} << 20;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUsual;
  return static_cast<std::size_t>(limit.rlim_cur);
}

CodeRange ProgramCode() {
  const auto begin = reinterpret_cast<std::uintptr_t>(__executable_start);
  const auto end = reinterpret_cast<std::uintptr_t>(etext);
  if (begin == 0 || end <= begin) return {0, 0};
  return {begin, end};
}

void RecordStackLimit(const void* entry_frame, int argc, char** argv) {
  const std::uintptr_t size = Current().stack_area_size();
  std::uintptr_t top = reinterpret_cast<std::uintptr_t>(entry_frame);
  // The system puts the argument strings above the first frame, the
  // environment strings above them and the program's file name last, at the
  // very top of the area (the Linux kernel and qemu-user alike). The end of
  // the file name, which the auxiliary vector points to, therefore marks the
  // top; the end of the argument strings stands in when there is none.
  // Strings that lie elsewhere (a caller that built its own argument vector)
  // are not on this stack and are passed over.
  const auto raise_top_to = [&](const char* string) {
    const auto end = reinterpret_cast<std::uintptr_t>(string) + std::strlen(string) + 1;
    if (end > top && end - top < size) top = end;
  };
  if (argc > 0 && argv != nullptr && argv[argc - 1] != nullptr) raise_top_to(argv[argc - 1]);
  if (const unsigned long file_name = ::getauxval(AT_EXECFN); file_name != 0) {
    // The auxiliary vector holds its addresses as integers.
    raise_top_to(reinterpret_cast<const char*>(file_name));  // NOLINT(performance-no-int-to-ptr)
  }
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  if (page > 0) top = (top + page - 1) / page * page;
  stack_limit = top > size ? top - size : 0;
}

}  // namespace benchmk::platform
