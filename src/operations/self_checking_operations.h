// Tests 11 and 12: the counting loop and the root, and their checks.
#pragma once

namespace benchmk::operations {

void Test11Preparation();
void Test11Operation();
// Test 11's check, after its result line: WorkDoubleword holds the number of
// calls, 1,000,000; any other value ends the run through FailureStop.
void CheckDoublewordCount();
void Test12Operation();
void Test12Reference();
// Test 12's check, after its result line: RootResult holds 8, the root of 64;
// any other value is written with its base before FailureStop.
void CheckRoot();

}  // namespace benchmk::operations
