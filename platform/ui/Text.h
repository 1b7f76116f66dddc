#pragma once
// A text control: what it shows, in UTF-8 (the game's Chinese texts too), and
// where in its rectangle. Labels do not catch the pointer unless asked to.
// Rich text: see TextLayout.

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

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;  // lines break to fit the width
  float lineSpacing = 1.0f;                                          // times the font's line height
  bool supportRichText = true;  // <size=N>…</size> sets the size of what it encloses
};

}  // namespace platform
