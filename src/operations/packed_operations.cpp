#include "operations/packed_operations.h"

#include "operations/work_fields.h"

namespace benchmk::operations {

void Test07Operation() {}
void Test07Reference() {}
void Test08Preparation() {}
void Test08Operation() {}
void Test08Reference() {}

}  // namespace benchmk::operations
