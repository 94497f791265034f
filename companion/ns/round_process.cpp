#include "round_process.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <type_traits>

#include "platform/complete_write.h"

namespace benchmk::companion {

namespace {

static_assert(std::is_trivially_copyable_v<RoundEstimate>,
              "a round's estimates cross the pipe as their bytes");

constexpr int kNotWritten = 2;

// Reads up to `size` bytes, to the end of the pipe; how many came.
std::size_t ReadAll(int descriptor, char* bytes, std::size_t size) {
  std::size_t read = 0;
  while (read < size) {
    const ssize_t step = ::read(descriptor, bytes + read, size - read);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    read += static_cast<std::size_t>(step);
  }
  return read;
}

// The child's part: the round, its bytes into the pipe, and the end, without
// the parent's exit handlers or the library's teardown. The parent counts
// the bytes: fewer than it asked for are no round.
[[noreturn]] void RunChild(int descriptor, const std::function<std::vector<RoundEstimate>()>& round,
                           std::size_t count) {
  const std::vector<RoundEstimate> estimates = round();
  benchmk::platform::WriteCompletely(descriptor, reinterpret_cast<const char*>(estimates.data()),
                                     std::min(count, estimates.size()) * sizeof(RoundEstimate));
  ::_exit(0);
}

int WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// Ends this process as the child ended, when it did not end with its estimates.
[[noreturn]] void EndAsChild(int status) {
  std::cout.flush();
  if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    std::exit(WEXITSTATUS(status));
  }
  if (status >= 0 && WIFSIGNALED(status)) {
    std::cerr << "benchmk-ns: the process of a round ended by signal " << WTERMSIG(status) << "\n";
    std::exit(128 + WTERMSIG(status));
  }
  std::cerr << "benchmk-ns: the process of a round ended without its figures\n";
  std::exit(kNotWritten);
}

}  // namespace

std::vector<RoundEstimate> InProcessOfItsOwn(
    const std::function<std::vector<RoundEstimate>()>& round, std::size_t count) {
  // 1. The pipe, and nothing buffered that the child would write again.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  int ends[2];
  const bool piped = ::pipe(ends) == 0;
  const pid_t child = piped ? ::fork() : -1;
  if (child < 0) {
    static bool said = false;
    if (!said) {
      std::cerr << "benchmk-ns: rounds taken in this process: " << std::strerror(errno) << "\n";
      said = true;
    }
    if (piped) {
      ::close(ends[0]);
      ::close(ends[1]);
    }
    return round();
  }
  // 2. The child takes the round.
  if (child == 0) {
    ::close(ends[0]);
    RunChild(ends[1], round, count);
  }
  // 3. Its estimates, read to the end of the pipe, and its end.
  ::close(ends[1]);
  std::vector<RoundEstimate> estimates(count);
  const std::size_t size = count * sizeof(RoundEstimate);
  const std::size_t read = ReadAll(ends[0], reinterpret_cast<char*>(estimates.data()), size);
  ::close(ends[0]);
  const int status = WaitFor(child);
  if (read != size || status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    EndAsChild(status);
  }
  return estimates;
}

}  // namespace benchmk::companion
