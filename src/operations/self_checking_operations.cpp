#include "operations/self_checking_operations.h"

#include "operations/work_fields.h"

namespace benchmk::operations {

void Test11Preparation() {}
void Test11Operation() {}
void Test11Check() {}
void Test12Operation() {}
void Test12Reference() {}
void Test12Check() {}

}  // namespace benchmk::operations
