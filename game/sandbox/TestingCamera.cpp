/*
 * Moves its object once per clock update, either easing it toward a point near Target or flying it
 * by keyboard. OnEnable and OnDisable add and remove the same handler, and OrbitCamera picks the
 * branch within it.
 */
#include "game/sandbox/TestingCamera.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/KeyState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Testing::TestingCamera, "TestingCamera");

namespace Varnholt::Testing {

using Strideon::Systems::Clock;

void TestingCamera::Visit(engine::FieldVisitor& v) {
  v.Field("Target", Target);
  v.Field("Offset", Offset);
  v.Field("Zoom", Zoom);
  v.Field("OrbitCamera", OrbitCamera);
}

void TestingCamera::OnEnable() { Clock::OnUpdate.Add(this, &TestingCamera::ClockUpdate); }
void TestingCamera::OnDisable() { Clock::OnUpdate.Remove(this, &TestingCamera::ClockUpdate); }

void TestingCamera::ClockUpdate() {
  engine::Transform& t = GetTransform();
  const float dt = engine::Time::DeltaTime();
  if (OrbitCamera) {
    engine::Transform* target = Target.Get();
    if (!target) {
      if (!reported_)
        engine::Log::Error("TestingCamera on '" + GetGameObject().Name() + "': Target is not set; the camera stays");
      // Not reset in this code, so the error isn't logged again each frame.
      reported_ = true;
      return;
    }
    // Looking along +z at a target at the origin, Zoom 8 and Offset (0, 1, 0) give the goal (0, 1,
    // -8).
    const engine::Vec3 goal = target->Position() - t.Forward() * Zoom + Offset;
    const engine::Vec3 p = t.Position();
    // A dt of 0.02 covers 2% of the remaining way; the upper clamp stops a long frame from
    // overshooting the goal.
    t.SetPosition(p + (goal - p) * std::clamp(dt, 0.0f, 1.0f));
    return;
  }
  engine::Vec3 m(0.0f);
  if (engine::KeyHeld("<Keyboard>/w")) m += engine::Vec3(0, 0, 1);
  if (engine::KeyHeld("<Keyboard>/s")) m += engine::Vec3(0, 0, -1);
  if (engine::KeyHeld("<Keyboard>/a")) m += engine::Vec3(-1, 0, 0);
  if (engine::KeyHeld("<Keyboard>/d")) m += engine::Vec3(1, 0, 0);
  if (engine::KeyHeld("<Keyboard>/space")) m += engine::Vec3(0, 1, 0);
  if (engine::KeyHeld("<Keyboard>/leftCtrl")) m += engine::Vec3(0, -1, 0);
  // Applied after the sum, so it doubles all directions alike.
  if (engine::KeyHeld("<Keyboard>/leftShift")) m *= 2.0f;
  t.SetPosition(t.Position() + t.Rotation() * m * dt * 5.0f);
}

}  // namespace Varnholt::Testing
