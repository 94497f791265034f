// Scenarios for the seamed program: each one replaces entries of the platform
// layer before the program starts, to drive one path of a run.
#pragma once

namespace benchmk::seamed {

using Setup = void (*)();

// Registers a scenario under a name; use one static Registration per scenario.
struct Registration {
  Registration(const char* name, Setup setup);
};

}  // namespace benchmk::seamed
