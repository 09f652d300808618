#pragma once
// The last-used pointer (mouse, touch, or the virtual mouse that writes the mouse's state):
// its screen position in pixels (origin bottom-left) and whether its press went down or up
// during this input update. A touchscreen reads its first slot that is in progress or
// ended this update.
#include "engine/math/Math.h"

namespace engine {

struct PointerReading {
  bool valid = false;  // false when no mouse or touchscreen exists
  Vec2 position{0.0f};
  bool pressed = false;          // held now
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

PointerReading ReadCurrentPointer();

}  // namespace engine
