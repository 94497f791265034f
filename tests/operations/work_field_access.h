// The work fields as named byte ranges, for tests that compare or reset them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "operations/work_fields.h"

namespace benchmk::operations::test_support {

using Bytes = std::vector<std::uint8_t>;

struct WorkField {
  std::string_view name;
  std::span<std::uint8_t> bytes;
};

template <typename Field>
WorkField Named(std::string_view name, Field& field) {
  return {name, {reinterpret_cast<std::uint8_t*>(&field), sizeof field}};
}

// Every field an operation writes or must leave alone: the work fields'
// own list.
inline std::vector<WorkField> AllWorkFields() {
  std::vector<WorkField> fields;
  ForEachWorkField(
      [&fields](std::string_view name, auto& field) { fields.push_back(Named(name, field)); });
  return fields;
}

// The bytes of a binary value, least significant first.
template <typename Int>
Bytes LittleEndian(Int value) {
  Bytes bytes(sizeof value);
  for (std::uint8_t& b : bytes) {
    b = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFFu);
    value = static_cast<Int>(static_cast<std::uint64_t>(value) >> 8);
  }
  return bytes;
}

inline Bytes Chars(std::string_view text) { return {text.begin(), text.end()}; }

inline Bytes Repeated(const Bytes& piece, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// Byte offset of element (row, column), both from 1, in the table.
constexpr std::size_t ElementOffset(int row, int column) {
  return ElementIndex(row, column) * sizeof(Fullword);
}

// Saves every work field on construction and puts it back on destruction.
class WorkFieldsRestorer {
 public:
  WorkFieldsRestorer() {
    for (const WorkField& field : AllWorkFields())
      saved_.emplace_back(field.bytes.begin(), field.bytes.end());
  }
  ~WorkFieldsRestorer() {
    const auto fields = AllWorkFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::copy(saved_[i].begin(), saved_[i].end(), fields[i].bytes.begin());
    }
  }
  WorkFieldsRestorer(const WorkFieldsRestorer&) = delete;
  WorkFieldsRestorer& operator=(const WorkFieldsRestorer&) = delete;

 private:
  std::vector<Bytes> saved_;
};

}  // namespace benchmk::operations::test_support
