// The platform table: the real calls, as the system the build chose gives
// them, and the table in force, which starts as a copy of them.
#include "platform/platform.h"

#include "platform/clock.h"
#include "platform/program_memory.h"
#include "platform/signal_actions.h"
#include "platform/system_calls.h"

namespace benchmk::platform {

namespace {

constexpr Services kReal{
    .write = WriteBytes,
    .await_writable = AwaitWritable,
    .is_terminal = IsTerminal,
    .terminal_columns = TerminalColumns,
    .wraps_at_last_column = WrapsAtLastColumn,
    .read_real_time = ReadRealTime,
    .read_clock = ReadClock,
    .obtain_block = ObtainBlock,
    .system_major_version = SystemMajorVersion,
    .stack_area_size = StackAreaSize,
    .program_code = ProgramCode,
    .ignore_write_signals = IgnoreWriteSignals,
    .catch_termination_signals = CatchTerminationSignals,
    .put_back_signal_actions = PutBackSignalActions,
    .end_by_signal = EndBySignal,
    .exit_process = EndProcess,
};
Services current = kReal;

}  // namespace

Services& Current() { return current; }
const Services& RealServices() { return kReal; }

}  // namespace benchmk::platform
