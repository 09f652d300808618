/*
 * Steers one rigid body from the keyboard and mouse around the clock's physics steps.
 * PrePhysicsStep turns the held keys into a direction, blends the velocity toward it and then
 * rotates the body; PostPhysicsStep removes what slow motion is left. The first gets the body
 * through Driven, which reports a missing one, while the second skips it silently.
 */
#include "game/sandbox/Puppeteer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputAxes.h"
#include "engine/input/KeyState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::Puppeteer, "Puppeteer");

namespace Varnholt::Strideon::Gameplay::Controls {

using Systems::Clock;

void Puppeteer::Visit(engine::FieldVisitor& v) {
  v.Field("Body", Body);
  v.Field("Movement", Movement);
  v.Field("MovementSpeed", MovementSpeed);
}

void Puppeteer::OnEnable() {
  Clock::OnPostPhysics.Add(this, &Puppeteer::PostPhysicsStep);
  Clock::OnPrePhysics.Add(this, &Puppeteer::PrePhysicsStep);
}

void Puppeteer::OnDisable() {
  Clock::OnPostPhysics.Remove(this, &Puppeteer::PostPhysicsStep);
  Clock::OnPrePhysics.Remove(this, &Puppeteer::PrePhysicsStep);
}

engine::Rigidbody* Puppeteer::Driven() {
  engine::Rigidbody* body = Body.Get();
  // This runs before every physics step, so without the flag a missing body would be logged each
  // time. The flag is not cleared when the component is enabled again.
  if (!body && !reported_) {
    reported_ = true;
    engine::Log::Error("Puppeteer on '" + GetGameObject().Name() + "': Body is not set; nothing is moved");
  }
  return body;
}

void Puppeteer::PrePhysicsStep(float dt) {
  engine::Rigidbody* body = Driven();
  if (!body) return;
  Movement = engine::Vec3(0.0f);
  if (engine::KeyHeld("<Keyboard>/w")) Movement.z += 1;
  if (engine::KeyHeld("<Keyboard>/s")) Movement.z -= 1;
  if (engine::KeyHeld("<Keyboard>/a")) Movement.x -= 1;
  if (engine::KeyHeld("<Keyboard>/d")) Movement.x += 1;
  const float length = glm::length(Movement);
  // W and D together have length 1.41, so normalising keeps diagonals from being faster; opposite
  // keys cancel to 0, which must not be divided by.
  Movement = length > 0.00001f ? Movement / length : engine::Vec3(0.0f);
  // Doubling has to follow the normalising, which would otherwise undo it.
  if (engine::KeyHeld("<Keyboard>/leftShift")) Movement *= 2.0f;

  engine::Transform& t = body->GetTransform();
  const engine::Vec3 v = body->Velocity();
  const engine::Vec3 target = t.Rotation() * Movement * MovementSpeed;
  // At dt 0.02 the blend is 0.4: from rest toward 2 m/s the velocity becomes 0.8, then 1.28. From
  // dt 0.05 on, the clamp makes it land on the target instead of overshooting.
  const float blend = std::clamp(20.0f * dt, 0.0f, 1.0f);
  body->SetVelocity(v + (target - v) * blend);

  const float turn = engine::GetAxis("Mouse X");
  if (turn != 0.0f) {
    engine::Vec3 euler = engine::math::ToEuler(t.Rotation());
    euler.y += 10.0f * turn;
    t.SetRotation(engine::math::FromEuler(euler));
  }
}

void Puppeteer::PostPhysicsStep(float) {
  engine::Rigidbody* body = Body.Get();
  // A blend below 1 closes just part of the gap per step, so the velocity would shrink without
  // reaching zero; this cut ends the creep.
  if (body && glm::length(body->Velocity()) < 0.1f) body->SetVelocity(engine::Vec3(0.0f));
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
