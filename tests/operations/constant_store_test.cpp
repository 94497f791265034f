// Storing a constant into a whole field, piece by piece.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "fields/representations.h"
#include "operations/constant_store.h"

namespace benchmk::operations {
namespace {

using fields::AlphanumericField;

// Lengths that take every piece width, and one of each width after an 8.
constexpr AlphanumericField<1> kOne{{'a'}};
constexpr AlphanumericField<3> kThree{{'a', 'b', 'c'}};
constexpr AlphanumericField<4> kFour{{'a', 'b', 'c', 'd'}};
constexpr AlphanumericField<15> kFifteen{
    {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'}};

template <const auto& kValue>
void ExpectStoredExactly() {
  using Field = std::remove_cvref_t<decltype(kValue)>;
  // The field sits between two guards that must keep their bytes.
  struct {
    char before[8];
    Field field;
    char after[8];
  } storage;
  std::memset(&storage, '#', sizeof storage);
  StoreConstant<kValue>(storage.field);
  EXPECT_EQ(std::string_view(storage.field.chars, sizeof storage.field),
            std::string_view(kValue.chars, sizeof kValue));
  EXPECT_EQ(std::string_view(storage.before, 8), "########");
  EXPECT_EQ(std::string_view(storage.after, 8), "########");
}

TEST(ConstantStore, WritesEveryByteOfTheFieldAndNoOther) {
  ExpectStoredExactly<kOne>();
  ExpectStoredExactly<kThree>();
  ExpectStoredExactly<kFour>();
  ExpectStoredExactly<kFifteen>();
}

}  // namespace
}  // namespace benchmk::operations
