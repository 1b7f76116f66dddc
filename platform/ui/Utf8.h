#pragma once
// Character counting and editing on UTF-8 text. A character is a code point:
// a lead byte and its continuation bytes. Bytes of a broken sequence count as
// characters of their own, so bad text is never cut inside a valid character.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

size_t CharacterCount(std::string_view text);
// The first `count` characters.
std::string_view Prefix(std::string_view text, size_t count);
// Removes the last character; nothing happens to an empty text.
void PopBack(std::string& text);
// Length in bytes of the character that starts at `at`.
size_t CharacterLength(std::string_view text, size_t at);
// The code point of the character that starts at `at`; U+FFFD for a byte of
// a broken sequence.
char32_t Decode(std::string_view text, size_t at);

}  // namespace platform::utf8
