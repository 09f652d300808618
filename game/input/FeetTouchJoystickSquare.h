#pragma once
// The rectangular on-screen joystick of one foot: a finger's place in its rectangle
// becomes the foot's horizontal direction (x, -1..1) and lift (y, 0..1).
//
// So far only what its users bind to exists: the drag action (invoked with the new output
// after each change), the begin and end events and the last output. Following fingers on
// the touchscreen, the handle and its colours come with the touch-controls layer.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class FeetTouchJoystickSquare : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("FeetTouchJoystickSquare")

  // The last output: x in -1..1, y in 0..1 after a drag; (0, 0) after a release.
  engine::Vec2 Output{0.0f};
  // Invoked with the output after each change (a public field that users add to).
  engine::Event<engine::Vec2> OnDrag;
  // A finger was picked up; the joystick let go.
  engine::Event<> OnBegin;
  engine::Event<> OnEnd;

  // The steps the finger tracking runs: a finger picked up, a new output, the release.
  void BeginTouch();
  void Drag(engine::Vec2 output);
  void EndTouch();
  bool TouchActive() const { return touchActive; }

 private:
  bool touchActive = false;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
