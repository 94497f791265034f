// Finding the emulator named bare in a toolchain file, as ctest finds it.
#include "support/program_search.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace benchmk::test_support {
namespace {

#ifdef _WIN32
TEST(ProgramSearch, FindsTheFirstExecutableFileOfTheNameOnThePath) {
  GTEST_SKIP() << "on Windows the tests start the programs directly, with no emulator to look "
                  "up on a POSIX search path";
}
#else
// A folder of its own under /tmp, with three folders in it: `directory`
// holds a folder named "tool", `plain` a file "tool" that cannot be run,
// `runnable` one that can.
struct Folders {
  Folders() {
    char pattern[] = "/tmp/benchmk-program-search-XXXXXX";
    root = ::mkdtemp(pattern);
    for (const std::string& folder : {directory(), plain(), runnable()}) {
      ::mkdir(folder.c_str(), 0755);
    }
    ::mkdir((directory() + "/tool").c_str(), 0755);
    ::close(::open((plain() + "/tool").c_str(), O_WRONLY | O_CREAT, 0644));
    ::close(::open((runnable() + "/tool").c_str(), O_WRONLY | O_CREAT, 0755));
  }
  ~Folders() {
    ::rmdir((directory() + "/tool").c_str());
    ::unlink((plain() + "/tool").c_str());
    ::unlink((runnable() + "/tool").c_str());
    for (const std::string& folder : {directory(), plain(), runnable(), root}) {
      ::rmdir(folder.c_str());
    }
  }
  std::string directory() const { return root + "/directory"; }
  std::string plain() const { return root + "/plain"; }
  std::string runnable() const { return root + "/runnable"; }
  std::string root;
};

TEST(ProgramSearch, FindsTheFirstExecutableFileOfTheNameOnThePath) {
  const Folders folders;
  const std::string all = folders.directory() + ":" + folders.plain() + ":" + folders.runnable();
  const struct {
    const char* what;
    std::string name, path, found;
  } cases[] = {
      {"past a folder and a file that cannot be run", "tool", all, folders.runnable() + "/tool"},
      {"empty entries skipped", "tool", "::" + folders.runnable() + ":",
       folders.runnable() + "/tool"},
      {"nothing found: the name", "tool", folders.directory() + ":" + folders.plain(), "tool"},
      {"no path: the name", "tool", "", "tool"},
      {"a name with a slash is a path", "./tool", all, "./tool"},
      {"an absolute path", "/no/such/tool", all, "/no/such/tool"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindProgram(c.name, c.path), c.found) << c.what;
}
#endif

}  // namespace
}  // namespace benchmk::test_support
