/*
 * Steps through UTF-8 text with CharacterLength, on which the other functions build. Its result is
 * at least 1, even for broken input, so the loops here move forward and end.
 */
#include "platform/ui/Utf8.h"

namespace platform::utf8 {
namespace {

bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// Bytes a lead byte announces; 1 for a stray or invalid byte.
size_t Announced(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  if (b >= 0xF0u && b <= 0xF4u) return 4;
  if (b >= 0xE0u) return b <= 0xEFu ? 3 : 1;
  if (b >= 0xC2u) return 2;
  return 1;
}

}  // namespace

// `at` must be below text.size(), as the lead byte is read unchecked. A sequence cut short by the
// end or by a wrong byte gives 1.
size_t CharacterLength(std::string_view text, size_t at) {
  const size_t announced = Announced(text[at]);
  size_t length = 1;
  while (length < announced && at + length < text.size() && IsContinuation(text[at + length])) {
    ++length;
  }
  return length == announced ? length : 1;
}

char32_t Decode(std::string_view text, size_t at) {
  const size_t length = CharacterLength(text, at);
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead < 0x80u ? lead : U'\uFFFD';
  // The lead byte keeps 7 - length payload bits; each continuation six.
  char32_t code = lead & (0x7Fu >> length);
  // For E2 82 AC the lead leaves 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is
  // U+20AC.
  for (size_t i = 1; i < length; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  return code;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += CharacterLength(text, at)) ++count;
  return count;
}

std::string_view Prefix(std::string_view text, size_t count) {
  size_t at = 0;
  for (size_t i = 0; i < count && at < text.size(); ++i) at += CharacterLength(text, at);
  return text.substr(0, at);
}

// Walks from the front, so the cut falls on the same boundaries that CharacterCount uses.
void PopBack(std::string& text) {
  size_t last = 0;
  for (size_t at = 0; at < text.size(); at += CharacterLength(text, at)) last = at;
  text.resize(text.empty() ? 0 : last);
}

}  // namespace platform::utf8
