#include "operations/binary_operations.h"

#include "operations/work_fields.h"

namespace benchmk::operations {

void Test01Operation() {}
void Test01Reference() {}
void Test02Operation() {}
void Test02Reference() {}
void Test03Operation() {}
void Test03Reference() {}
void Test04Operation() {}
void Test04Reference() {}
void Test05Operation() {}
void Test05Reference() {}
void Test06Operation() {}
void Test06Reference() {}

}  // namespace benchmk::operations
