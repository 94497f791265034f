// Naming the place of a call in the location line of an error report.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace benchmk::console {

// The inserts %1 (offset), %2 (segment) and %3 (program) of the location message.
class LocationInserts {
 public:
  // For the call that returns to `return_point`. Once the program is
  // registered: the offset of the call within the program's code as 4 hex
  // digits (upper case), segment "00" and the program's name "BENCHMK ", or
  // "****", "**" and "********" when the call is not in the program's code.
  // Before that: the call's segment and offset as 4 hex digits each and "******".
  LocationInserts(const void* return_point, bool program_registered);

  std::array<std::string_view, 3> Inserts() const;

 private:
  char offset_[4];
  char segment_[4];
  std::size_t segment_length_;
  std::string_view program_;
};

}  // namespace benchmk::console
