#include "operations/character_operations.h"

#include "operations/work_fields.h"

namespace benchmk::operations {

void Test09Operation() {}
void Test09Reference() {}
void Test10Operation() {}
void Test10Reference() {}
void Test10Check() {}
void Test13Operation() {}
void Test13Reference() {}

}  // namespace benchmk::operations
