/*
 * Builds a run-time error message in the caller's buffer: component, four-digit number, then the
 * catalogue text with its markers replaced, then the line end. Every piece goes through one
 * bounded appender, so an overlong message loses its tail, line end included.
 */
#include "console/run/message_catalogue.h"

#include <array>

namespace benchmk::console {

namespace {

struct Message {
  int number;
  std::string_view text;
};

constexpr std::array kCatalogue{
    Message{1, "Error detected at offset %1 in segment %2 of program %3"},
    Message{10, "Insufficient memory"},
    Message{18, "Stack exhausted"},
    Message{27, "DOS 2.0 or above required"},
};

// What the fetch gives for a number the catalogue lacks.
constexpr std::string_view kMissingMessage = "No text for this run-time error";

constexpr std::string_view kComponent = "TMX";

std::string_view TextOf(int number) {
  for (const Message& message : kCatalogue) {
    if (message.number == number) return message.text;
  }
  return kMissingMessage;
}

// Appends to a buffer, dropping what does not fit.
struct Filler {
  std::span<char, kMessageBufferSize> buffer;
  std::size_t length = 0;

  // The length stops at the buffer size, so the value returned counts the characters stored, not
  // those the full text needed.
  void Append(char c) {
    if (length < buffer.size()) buffer[length++] = c;
  }
  void Append(std::string_view text) {
    for (char c : text) Append(c);
  }
};

}  // namespace

std::size_t FetchMessage(int number, std::span<const std::string_view> inserts,
                         std::span<char, kMessageBufferSize> buffer) {
  Filler out{buffer};
  out.Append(kComponent);
  // Only the last four digits are shown, without a sign: 18 gives "0018".
  const int shown = (number < 0 ? -number : number) % 10'000;
  for (int divisor = 1000; divisor > 0; divisor /= 10) {
    out.Append(static_cast<char>('0' + shown / divisor % 10));
  }
  out.Append(": ");
  const std::string_view text = TextOf(number);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A percent sign not followed by 1, 2 or 3 is copied as ordinary text.
    const bool insert =
        text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '3';
    if (!insert) {
      out.Append(text[i]);
      continue;
    }
    // Steps over the digit as well, and "%1" becomes index 0; a marker without a matching insert
    // leaves nothing behind.
    const auto which = static_cast<std::size_t>(text[++i] - '1');
    if (which < inserts.size()) out.Append(inserts[which]);
  }
  out.Append("\r\n");
  return out.length;
}

}  // namespace benchmk::console
