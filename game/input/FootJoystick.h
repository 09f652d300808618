#pragma once
// What the three on-screen foot joysticks share: following one finger on the touchscreen
// by touch id, the handle and its two colours, the begin and end events.
//
// The tracking step, run by each joystick from its own hook:
// 1. No touchscreen, or no touch in progress: the joystick lets go.
// 2. The held finger (the first touch with the tracked id) stays held while it is in
//    progress and outside `OtherJoystick`'s rectangle, wherever else it goes: a new output.
// 3. Otherwise the first touch in progress inside the pick-up area is taken (OnBegin,
//    then a new output; a switch from one finger to another has no OnEnd in between);
//    without one the joystick lets go.
// Rectangles are tested in screen space without a camera (overlay canvases). An unset
// `OtherJoystick` or pick-up area skips its test, with one warning per joystick.
//
// Serialized fields: "Handle", "HandleGraphic", "NormalColor", "HighlightedColor",
// "OtherJoystick". Main thread only.
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class FootJoystick : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> Handle;
  engine::Ref<engine::ui::Graphic> HandleGraphic;
  engine::Vec4 NormalColor{0.0f};
  engine::Vec4 HighlightedColor{0.0f};
  engine::Ref<engine::ui::RectTransform> OtherJoystick;

  // A finger was picked up; the joystick let go.
  engine::Event<> OnBegin;
  engine::Event<> OnEnd;

  // A finger picked up: highlighted, OnBegin.
  void BeginTouch();
  // Lets go (nothing when no finger is held): the output and handle at rest, normal
  // colour, OnEnd.
  void EndTouch();
  bool TouchActive() const { return touchActive; }
  int TrackedTouchId() const { return trackedTouchId; }

 protected:
  void VisitJoystick(engine::FieldVisitor& v);
  // One tracking step over the current touchscreen.
  void Track();
  // Where a finger is picked up.
  virtual const engine::ui::RectTransform* PickArea() const = 0;
  // The output for a held finger at a screen point.
  virtual void SetFromScreenPoint(engine::Vec2 screen) = 0;
  virtual void OnBeginTouch() {}
  // The output and the handle at rest.
  virtual void OnRelease() = 0;
  void SetHandleColor(const engine::Vec4& c);
  // A local point as fractions of a rectangle, each axis clamped to 0..1 (0 on an axis of
  // no size).
  static engine::Vec2 Normalised(engine::Vec2 local, const engine::ui::Rect& r);
  // The own transform as a rectangle (null, with one warning, when it is none).
  engine::ui::RectTransform* OwnRect() const;
  void WarnOnce(int which, const std::string& what) const;

  bool touchActive = false;
  int trackedTouchId = -1;

 private:
  mutable unsigned warned_ = 0;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
