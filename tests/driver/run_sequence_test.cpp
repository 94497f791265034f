// The whole run sequence, through the seamed program with a clock that steps
// by k * k hundredths at its k-th reading: every result line then shows which
// readings framed its loops.
#include <gtest/gtest.h>

#include <string>

#include "support/subprocess.h"

namespace benchmk {
namespace {

constexpr const char* kSteppingReport =
    "                                                                                \r\n"
    "    **** Geschwindigkeitstest ****        verschiedene Operationen            \r\n"
    "================================================================================\r\n"
    "                                                            Laufzeit  Operation\r\n"
    "Nr. Art der Rechnung                             Iteration    Sec     Microsec \r\n"
    " 01 Addiere 1 auf Halbwort                       9.000.000    0,05      0,01\r\n"
    " 02 Addiere 300 auf Halbwort                     9.000.000    0,11      0,01\r\n"
    " 03 Move 1000 auf Halbwort                       9.000.000    0,17      0,02\r\n"
    " 04 MOVE 1000 10*FACH AUF HALBWORT               1.000.000    0,23      0,23\r\n"
    " 05 Addiere 1 auf Vollwort                       5.000.000    0,29      0,06\r\n"
    " 06 Addiere 256 auf Doppelwort                   2.000.000    0,35      0,18\r\n"
    " 07 Addiere gepackt s9(4) auf s9(8)                400.000    0,41      1,03\r\n"
    " 08 Dividiere Tabellenelemente                     100.000    0,47      4,70\r\n"
    " 09 Transform x(4) from space to zero            1.000.000    0,53      0,53\r\n"
    " 10 Inspect x(20000) tallying all char           1.500.000    0,59      0,39\r\n"
    " 11 Kombiniert: Schleife                         1.000.000   10,24     10,24\r\n"
    " 12 Potenzierung                                   100.000    0,69      6,90\r\n"
    " 13 Stringoperationen                            1.000.000    0,75      0,75\r\n";

// Test k's stamps are readings 3k-2, 3k-1 and 3k (test 11 reads only two), so
// its net time is (3k-1)^2 - (3k)^2 hundredths; test 11 shows 32^2 = 1024.
TEST(RunSequence, ReportFromHeaderToTestThirteenReadsTheClockThirtyEightTimes) {
  const auto outcome = test_support::RunProcess(test_support::SeamedPath(), {"stepping-clock"});
  EXPECT_EQ(outcome.standard_output, kSteppingReport);
  EXPECT_EQ(outcome.standard_error, "clock reads: 38\n");
  EXPECT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.status, 0);
}

TEST(RunSequence, TestAcrossMidnightShowsItsTrueTime) {
  const auto outcome = test_support::RunProcess(test_support::SeamedPath(), {"midnight-clock"});
  EXPECT_EQ(outcome.standard_output, kSteppingReport);
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace benchmk
