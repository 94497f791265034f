// Tests 11 and 12: the counting loop and the root, and their checks.
#pragma once

namespace benchmk::operations {

void Test11Preparation();
void Test11Operation();
void Test11Check();
void Test12Operation();
void Test12Reference();
void Test12Check();

}  // namespace benchmk::operations
