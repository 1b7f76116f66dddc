#pragma once
// Something a canvas draws: a colour, and whether it catches the pointer.
// A graphic that catches the pointer hands it to the control on its object or
// the nearest one above it; one outside any control blocks what lies under it.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color = Color::white;
  bool raycastTarget = true;
};

}  // namespace platform
