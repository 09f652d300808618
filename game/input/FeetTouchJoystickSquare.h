#pragma once
// The rectangular on-screen joystick of one foot: a finger's place in `JoystickArea`
// becomes the foot's horizontal direction (x, -1 at the left edge to +1 at the right)
// and lift (y, 0 at the bottom edge to 1 at the top), clamped at the edges. A finger is
// picked up inside `SensitiveArea` and followed by touch id once per frame, even beyond
// both rectangles, until it lifts or slides onto `OtherJoystick` (see FootJoystick.h).
// The handle follows the finger inside `JoystickArea`, highlighted while held, and rests
// 50 units below the area's pivot after a release.
//
// OnDrag carries the new output whenever the finger's screen point changed. A release
// forgets the last point, so a new finger on the old point still drags.
//
// Serialized fields: those of FootJoystick.h, "SensitiveArea", "JoystickArea".
#include <optional>

#include "engine/serial/ComponentRegistry.h"
#include "game/input/FootJoystick.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class FeetTouchJoystickSquare : public FootJoystick {
 public:
  STRIDEON_COMPONENT_TYPE("FeetTouchJoystickSquare")

  engine::Ref<engine::ui::RectTransform> SensitiveArea;
  engine::Ref<engine::ui::RectTransform> JoystickArea;
  // The last output: x in -1..1, y in 0..1 after a drag; (0, 0) after a release.
  engine::Vec2 Output{0.0f};
  // Invoked with the output after each change (a public field that users add to).
  engine::Event<engine::Vec2> OnDrag;

  void Visit(engine::FieldVisitor& v) override;
  void Update() override { Track(); }

  // Sends an output as a drag would (Output, then OnDrag), without a finger.
  void Drag(engine::Vec2 output);

  // Shows a foot input from elsewhere on the handle: x in -1..1 horizontal, z in 0..1
  // lift (y unused). Output holds the handle's normalised point then; nothing is raised.
  void ForceOutput(engine::Vec3 v);

 protected:
  const engine::ui::RectTransform* PickArea() const override { return SensitiveArea.Get(); }
  void SetFromScreenPoint(engine::Vec2 screen) override;
  void OnRelease() override;

 private:
  // The handle at a normalised point of JoystickArea.
  void PlaceHandle(engine::Vec2 normalised);
  std::optional<engine::Vec2> lastScreenPoint;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
