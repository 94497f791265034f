#include "platform/stack_top.h"

#include <cstring>

namespace benchmk::platform {

std::uintptr_t TopRaisedToStrings(std::uintptr_t top, std::uintptr_t entry_frame,
                                  std::uintptr_t area_size, const char* const* strings) {
  for (const char* const* string = strings; string != nullptr && *string != nullptr; ++string) {
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(*string) + std::strlen(*string) + 1;
    // Measured from the entry frame, not from the top raised so far: strings
    // that follow one another upwards cannot lead the top off the area.
    if (end > top && end > entry_frame && end - entry_frame <= area_size) top = end;
  }
  return top;
}

std::uintptr_t StackLimitBelow(std::uintptr_t top, std::uintptr_t area_size, std::uintptr_t page) {
  if (page > 0) top = (top + page - 1) / page * page;
  return top > area_size ? top - area_size : 0;
}

}  // namespace benchmk::platform
