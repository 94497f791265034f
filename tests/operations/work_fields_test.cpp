// The work fields' storage: where each field lies, whatever the build option
// that shifts the program's data puts before them.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "work_field_access.h"

namespace benchmk::operations {
namespace {

using namespace test_support;

// Every field starts a line of its own and lies wholly inside the storage,
// after the one before it (the first after the shift's bytes); so no field
// straddles a line that it could fit in, and no two share one.
TEST(WorkFields, EachStartsALineOfItsOwnInsideTheStorage) {
  const auto* storage_start = reinterpret_cast<const std::uint8_t*>(&WorkFields);
  const auto* storage_end = storage_start + sizeof WorkFields;
  const std::uint8_t* previous_end = storage_start + kPlacementShift;
  std::set<std::string> names;
  for (const WorkField& field : AllWorkFields()) {
    SCOPED_TRACE(std::string(field.name));
    EXPECT_TRUE(names.insert(std::string(field.name)).second) << "named twice";
    const std::uint8_t* start = field.bytes.data();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(start) % kFieldAlignment, 0u);
    EXPECT_GE(start, previous_end);
    EXPECT_LT(start - previous_end, static_cast<std::ptrdiff_t>(kFieldAlignment))
        << "bytes between fields beyond the alignment's";
    EXPECT_LE(start + field.bytes.size(), storage_end);
    previous_end = start + field.bytes.size();
  }
  EXPECT_FALSE(names.empty());
}

}  // namespace
}  // namespace benchmk::operations
