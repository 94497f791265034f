#include "console/run/command_line.h"

namespace benchmk::console {

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  int argument = 1;
  std::size_t at = 0;
  // The character at the cursor of the joined text: a space between two
  // arguments, '\0' at the end of the text.
  const auto current = [&]() -> char {
    if (argument >= argc) return '\0';
    const char c = argv[argument][at];
    return c != '\0' ? c : (argument + 1 < argc ? ' ' : '\0');
  };
  const auto advance = [&] {
    if (argv[argument][at] != '\0') {
      ++at;
    } else {
      ++argument;
      at = 0;
    }
  };

  if (current() == '/') {
    advance();
    for (char c = current(); (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); c = current()) {
      const int letter = c >= 'a' ? c - 'a' : c - 'A';
      line.switches |= std::uint32_t{1} << letter;
      advance();
    }
  }
  while (current() == ' ') advance();
  line.rest_argument = current() == '\0' ? argc : argument;
  line.rest_offset = current() == '\0' ? 0 : at;
  return line;
}

}  // namespace benchmk::console
