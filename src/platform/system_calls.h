// The real calls of the platform table that each system answers in its own
// way: posix/system_calls.cpp or windows/system_calls.cpp, whichever the build
// chose, defines them. The clock, the program's memory and the signal
// actions have headers of their own.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace benchmk::platform {

WriteResult WriteBytes(int handle, const void* bytes, std::size_t count);
void AwaitWritable(int handle);
bool IsTerminal(int handle);
int TerminalColumns(int handle);
bool WrapsAtLastColumn(int handle);
void* ObtainBlock(std::size_t size);
int SystemMajorVersion();
[[noreturn]] void EndProcess(int status);

}  // namespace benchmk::platform
