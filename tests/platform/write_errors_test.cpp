// WriteFile's errors as the run judges them: a reader that has gone is no
// fault of the run, a full disk or any other failure leaves the report
// incomplete. The mapping is a function of the error's number, tested on
// every host; the Windows build checks the numbers against the system's names.
#include "platform/write_errors.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/complete_write.h"
#include "platform/platform.h"
#include "support/restored.h"

namespace benchmk::platform {
namespace {

std::uint32_t failing_with = 0;

WriteResult FailingWrite(int, const void*, std::size_t) {
  return {-1, ErrnoOfWriteError(failing_with)};
}

TEST(WindowsWriteErrors, ReaderGoneIsNoFaultAndEveryOtherFailureIs) {
  const test_support::Restored<Services> table(Current());
  Current().write = FailingWrite;
  struct Case {
    std::uint32_t error;
    WriteOutcome outcome;
  };
  // The numbers are the system's: 5 ERROR_ACCESS_DENIED, 29 ERROR_WRITE_FAULT,
  // 231 ERROR_PIPE_BUSY, 234 ERROR_MORE_DATA, neighbours of the pipe's errors.
  for (const Case c :
       {Case{kErrorBrokenPipe, WriteOutcome::kReaderGone},
        Case{kErrorNoData, WriteOutcome::kReaderGone},
        Case{kErrorPipeNotConnected, WriteOutcome::kReaderGone},
        Case{kErrorNetnameDeleted, WriteOutcome::kReaderGone},
        Case{kErrorDiskFull, WriteOutcome::kFailed},
        Case{kErrorHandleDiskFull, WriteOutcome::kFailed},
        Case{kErrorInvalidHandle, WriteOutcome::kFailed}, Case{5, WriteOutcome::kFailed},
        Case{29, WriteOutcome::kFailed}, Case{231, WriteOutcome::kFailed},
        Case{234, WriteOutcome::kFailed}, Case{0, WriteOutcome::kFailed}}) {
    failing_with = c.error;
    EXPECT_EQ(WriteCompletely(kStandardOutput, "x", 1), c.outcome) << "error " << c.error;
  }
}

}  // namespace
}  // namespace benchmk::platform
