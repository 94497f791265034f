// Tests 9, 10 and 13: operations on character fields, and test 10's tally check.
#pragma once

namespace benchmk::operations {

void Test09Operation();
void Test09Reference();
void Test10Operation();
void Test10Reference();
void Test10Check();
void Test13Operation();
void Test13Reference();

}  // namespace benchmk::operations
