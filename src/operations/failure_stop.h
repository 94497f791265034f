// The common end of a failed self-check.
#pragma once

namespace benchmk::operations {

// Writes "Compiler Fehler" and ends the run with exit status 1.
[[noreturn]] void FailureStop();

}  // namespace benchmk::operations
