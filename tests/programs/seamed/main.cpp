// The program with a test scenario installed: benchmk_seamed SCENARIO [ARGS...].
// ARGS reach the program as its own command line.
#include <cstdio>
#include <cstring>

#include "console/run/run_control.h"
#include "driver/run_sequence.h"
#include "scenario.h"

namespace benchmk::seamed {
namespace {

struct Entry {
  const char* name;
  Setup setup;
};
Entry entries[64];
int entry_count = 0;

}  // namespace

Registration::Registration(const char* name, Setup setup) {
  if (entry_count < 64) entries[entry_count++] = {name, setup};
}

}  // namespace benchmk::seamed

// The plain program, for comparison.
static benchmk::seamed::Registration plain("plain", [] {});

int main(int argc, char** argv) {
  using namespace benchmk::seamed;
  if (argc < 2) {
    std::fprintf(stderr, "usage: benchmk_seamed SCENARIO [ARGS...]\n");
    return 64;
  }
  for (int i = 0; i < entry_count; ++i) {
    if (std::strcmp(entries[i].name, argv[1]) == 0) {
      entries[i].setup();
      argv[1] = argv[0];
      benchmk::console::ProgramStart(argc - 1, argv + 1, benchmk::driver::RunSpeedTest);
    }
  }
  std::fprintf(stderr, "benchmk_seamed: no scenario %s\n", argv[1]);
  return 64;
}
