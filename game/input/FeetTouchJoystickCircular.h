#pragma once
// The circular foot joystick: the finger's place in the joystick's own rectangle gives
// both axes from -1 to 1, limited to the unit circle, as (x, y, 0) while held; a release
// gives (0, 0, 1) and puts the handle at the pivot.
//
// It follows its finger after every input update, from its creation to its destruction,
// also while disabled or inactive (see FootJoystick.h); OnDrag carries the output after
// every update a finger is held, moving or not.
//
// Serialized fields: those of FootJoystick.h.
#include "engine/serial/ComponentRegistry.h"
#include "game/input/FootJoystick.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class FeetTouchJoystickCircular : public FootJoystick {
 public:
  STRIDEON_COMPONENT_TYPE("FeetTouchJoystickCircular")

  engine::Vec3 Output{0.0f};
  engine::Event<engine::Vec3> OnDrag;

  void Visit(engine::FieldVisitor& v) override { VisitJoystick(v); }
  void Awake() override;
  void OnDestroy() override;
  void OnAfterInputUpdate() { Track(); }

 protected:
  const engine::ui::RectTransform* PickArea() const override { return OwnRect(); }
  void SetFromScreenPoint(engine::Vec2 screen) override;
  void OnBeginTouch() override { Output.z = 0; }
  void OnRelease() override;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
