#pragma once
// A plain coloured rectangle: backgrounds and the panels of the screens.

#include "platform/ui/Graphic.h"

namespace platform {

class Panel : public Graphic {};

}  // namespace platform
