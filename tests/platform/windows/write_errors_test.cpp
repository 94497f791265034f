// WriteFile's errors as the run judges them: a reader that has gone is no
// fault of the run, a full disk or any other failure leaves the report
// incomplete.
#include "platform/windows/write_errors.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/complete_write.h"
#include "platform/platform.h"
#include "support/restored.h"

namespace benchmk::platform {
namespace {

DWORD failing_with = 0;

WriteResult FailingWrite(int, const void*, std::size_t) {
  return {-1, ErrnoOfWriteError(failing_with)};
}

TEST(WindowsWriteErrors, ReaderGoneIsNoFaultAndEveryOtherFailureIs) {
  const test_support::Restored<Services> table(Current());
  Current().write = FailingWrite;
  struct Case {
    DWORD error;
    WriteOutcome outcome;
  };
  for (const Case c : {Case{ERROR_NO_DATA, WriteOutcome::kReaderGone},
                       Case{ERROR_BROKEN_PIPE, WriteOutcome::kReaderGone},
                       Case{ERROR_NETNAME_DELETED, WriteOutcome::kReaderGone},
                       Case{ERROR_DISK_FULL, WriteOutcome::kFailed},
                       Case{ERROR_HANDLE_DISK_FULL, WriteOutcome::kFailed},
                       Case{ERROR_INVALID_HANDLE, WriteOutcome::kFailed},
                       Case{ERROR_ACCESS_DENIED, WriteOutcome::kFailed},
                       Case{ERROR_WRITE_FAULT, WriteOutcome::kFailed}}) {
    failing_with = c.error;
    EXPECT_EQ(WriteCompletely(kStandardOutput, "x", 1), c.outcome) << "error " << c.error;
  }
}

}  // namespace
}  // namespace benchmk::platform
