// Tests 7 and 8: packed-decimal addition and the division of table elements.
#pragma once

namespace benchmk::operations {

void Test07Operation();
void Test07Reference();
void Test08Preparation();
void Test08Operation();
void Test08Reference();

}  // namespace benchmk::operations
