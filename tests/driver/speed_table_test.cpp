/*
 * Checks which test number the run starts from for a given selector.
 */
#include "driver/speed_table.h"

#include <gtest/gtest.h>

namespace benchmk::driver {
namespace {

TEST(StartSelection, NamesTestOneToThirteenElseStartsAtOne) {
  struct Case {
    std::int32_t selector;
    int first;
  };
  // 65,536 + 5 has 5 in its low 16 bits yet must give 1.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{13, 13}, Case{14, 1},
                       Case{65'535, 1}, Case{65'536, 1}, Case{65'536 + 5, 1}, Case{-1, 1}}) {
    EXPECT_EQ(FirstTestFor(c.selector), c.first) << c.selector;
  }
}

}  // namespace
}  // namespace benchmk::driver
