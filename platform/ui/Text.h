#pragma once
// A text control: what it shows, in UTF-8.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class Text : public Component {
 public:
  std::string text;
  Color color = Color::white;
  int fontSize = 24;
};

}  // namespace platform
