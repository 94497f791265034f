#include "console/run/code_position.h"

#include <cstdint>

#include "console/run/call_start.h"
#include "platform/platform.h"

namespace benchmk::console {

namespace {

constexpr std::string_view kProgramName = "BENCHMK ";
constexpr std::string_view kProgramNotFound = "********";
constexpr std::string_view kProgramNotRegistered = "******";
// The whole program is one code segment.
constexpr std::string_view kCodeSegment = "00";

void PutHex(char* out, std::size_t count, std::uintptr_t value) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  for (std::size_t i = count; i-- > 0;) {
    out[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
}

void PutText(char* out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = text[i];
}

}  // namespace

LocationInserts::LocationInserts(const void* return_point, bool program_registered) {
  const platform::CodeRange code = platform::Current().program_code();
  const std::uintptr_t call = CallStart(return_point, code);
  const bool in_code = call >= code.begin && call < code.end;
  // A program of more than 64 KiB of code shows the low four digits of the offset.
  const std::uintptr_t offset = in_code ? call - code.begin : call;

  if (!program_registered) {
    // A position outside the program's code is shown as a flat address split
    // into a segment and an offset of 16 bits each.
    PutHex(segment_, 4, in_code ? 0 : offset >> 16);
    segment_length_ = 4;
    PutHex(offset_, 4, offset);
    program_ = kProgramNotRegistered;
  } else if (in_code) {
    PutText(segment_, kCodeSegment);
    segment_length_ = kCodeSegment.size();
    PutHex(offset_, 4, offset);
    program_ = kProgramName;
  } else {
    PutText(segment_, "**");
    segment_length_ = 2;
    PutText(offset_, "****");
    program_ = kProgramNotFound;
  }
}

std::array<std::string_view, 3> LocationInserts::Inserts() const {
  return {std::string_view{offset_, 4}, std::string_view{segment_, segment_length_}, program_};
}

}  // namespace benchmk::console
