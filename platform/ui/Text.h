#pragma once
// A text control: what it shows, in UTF-8 (the game's Chinese texts too), and
// where in its rectangle. Labels do not catch the pointer unless asked to.

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace platform
