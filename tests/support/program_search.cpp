/*
 * Tries the folders of a search path in order, asking the file system about each candidate, and
 * falls back to the name as given.
 */
#include "support/program_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace benchmk::test_support {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  // A folder can pass the X_OK check as well, so S_ISREG is what rules it out.
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindProgram(const std::string& name, std::string_view search_path) {
  if (name.empty() || name.find('/') != std::string::npos) return name;
  for (std::size_t at = 0; at <= search_path.size();) {
    // For "/a::/b" the ends are 2, 3 and 6: the second entry is empty, and the last ends at the
    // size for want of a colon.
    const std::size_t end = std::min(search_path.find(':', at), search_path.size());
    if (end > at) {
      std::string candidate(search_path.substr(at, end - at));
      candidate += '/';
      candidate += name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    at = end + 1;
  }
  return name;
}

}  // namespace benchmk::test_support
