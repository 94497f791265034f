// The run sequence: report header, then the tests in ascending order.
#pragma once

namespace benchmk::driver {

// Writes the header and runs the tests from the selected one through 13, then
// ends the run. Does not return.
[[noreturn]] void RunSpeedTest();

}  // namespace benchmk::driver
