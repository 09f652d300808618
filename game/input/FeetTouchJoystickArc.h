#pragma once
// The arc-shaped foot joystick: a guide arm turns from its pivot toward the finger, within
// 50 degrees either side of its rest direction, and the handle slides along the arm
// between 200 units from the pivot (no lift) and 80 units (full lift). The arm's yaw in
// its parent's frame gives x (-50 degrees: +1, +50: -1), the finger's distance along the
// arm gives y (0 at 200 and beyond, 1 at 80 and closer).
//
// A finger is picked up inside the joystick's own rectangle and followed once per frame
// while the component is enabled (see FootJoystick.h); OnDrag carries the output every
// frame a finger is held, moving or not. A release straightens the arm and puts the
// handle 200 units along it.
//
// Serialized fields: those of FootJoystick.h, "Guide".
#include "engine/serial/ComponentRegistry.h"
#include "game/input/FootJoystick.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class FeetTouchJoystickArc : public FootJoystick {
 public:
  STRIDEON_COMPONENT_TYPE("FeetTouchJoystickArc")

  engine::Ref<engine::Transform> Guide;
  engine::Vec2 Output{0.0f};
  engine::Event<engine::Vec2> OnDrag;

  void Visit(engine::FieldVisitor& v) override;
  void Update() override { Track(); }

  // An angle in degrees moved onto the nearer limit of min..max when outside it, keeping
  // its own turn count (for -50..50: 300 becomes 310, 70 becomes 50).
  static float ClampAngle(float angle, float min, float max);

 protected:
  const engine::ui::RectTransform* PickArea() const override { return OwnRect(); }
  void SetFromScreenPoint(engine::Vec2 screen) override;
  void OnRelease() override;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
