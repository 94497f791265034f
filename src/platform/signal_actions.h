// The real calls of the platform table that concern signals: POSIX signals,
// or on Windows, which has none, console control events.
#pragma once

#include "platform/platform.h"

namespace benchmk::platform {

void IgnoreWriteSignals();
void CatchTerminationSignals(SignalRoutine routine);
void PutBackSignalActions();
[[noreturn]] void EndBySignal(int signal);

}  // namespace benchmk::platform
