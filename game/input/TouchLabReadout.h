#pragma once
// The touch lab's labels: each frame it writes what the lab's joysticks give and which of
// its keys the key emulation holds, so each control shows its own output.
// Serialized fields: "Square", "Arc", "Circular", "SquareText", "ArcText", "CircularText",
// "Keys", "KeysText".
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/input/FeetTouchJoystickArc.h"
#include "game/input/FeetTouchJoystickCircular.h"
#include "game/input/FeetTouchJoystickSquare.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class TouchLabReadout : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TouchLabReadout")

  engine::Ref<FeetTouchJoystickSquare> Square;
  engine::Ref<FeetTouchJoystickArc> Arc;
  engine::Ref<FeetTouchJoystickCircular> Circular;
  engine::Ref<engine::ui::Text> SquareText, ArcText, CircularText, KeysText;
  std::vector<std::string> Keys;

  void Visit(engine::FieldVisitor& v) override;
  void LateUpdate() override;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
