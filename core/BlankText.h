#pragma once
// Whether a text entered by the player counts as nothing: empty, or only white space. Names
// come from touch keyboards, so the Unicode spaces (no-break, ideographic, ...) count too.

#include <string_view>

namespace game {

bool IsBlank(std::string_view text);

}  // namespace game
