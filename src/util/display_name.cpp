/*
 * Steps through bytes as strict UTF-8. Utf8SequenceLength judges a single position, and the other
 * two functions advance by its result: NameForDisplay substitutes where it is 0, IsValidUtf8 stops
 * there.
 */
#include "display_name.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (byte >= 0xC2 && byte <= 0xDF) {
    length = 2;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length = 3;
    if (byte == 0xE0) low = 0xA0;
    // ED A0 80 would encode the surrogate U+D800, so the second byte ends at 9F here.
    if (byte == 0xED) high = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length = 4;
    if (byte == 0xF0) low = 0x90;
    if (byte == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this must precede the read of text[at +
  // 1].
  if (text.size() - at < length) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
  return length;
}

std::string NameForDisplay(std::string_view native) {
  std::string shown;
  shown.reserve(native.size());
  for (std::size_t at = 0; at < native.size();) {
    const std::size_t length = Utf8SequenceLength(native, at);
    if (length == 0) {
      // Only one byte is skipped, so E2 82 41 becomes two replacement characters and then "A".
      shown += "\xEF\xBF\xBD";
      ++at;
    } else {
      shown.append(native.substr(at, length));
      at += length;
    }
  }
  return shown;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}
