// The run-time error messages built into the program.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace benchmk::console {

// The message that frames the location line.
inline constexpr int kLocationMessage = 1;

// Longest message text a fetch delivers; a longer text is cut off.
inline constexpr std::size_t kMessageBufferSize = 144;

// Fetches message `number` with %1, %2 and %3 replaced by the inserts:
// "TMX", the number as 4 digits, ": ", the text, carriage return and line
// feed. A number the catalogue lacks gives a text that says so. Returns the
// length written into `buffer`.
std::size_t FetchMessage(int number, std::span<const std::string_view> inserts,
                         std::span<char, kMessageBufferSize> buffer);

}  // namespace benchmk::console
