/*
 * Moves the belt's body and scrolls its grid from a single velocity, worked out once per
 * pre-physics step while the component is enabled.
 */
#include "game/tasks/objects/Conveyor.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::Conveyor, "Conveyor");

namespace Varnholt::Strideon::Snippets {

namespace {
// Floor rounds down, so negative offsets wrap upward too: Wrap(-0.25, 1) = -0.25 + 1 = 0.75.
float Wrap(float x, float period) { return x - period * std::floor(x / period); }
}  // namespace

void Conveyor::Visit(engine::FieldVisitor& v) {
  v.Field("Axis", Axis);
  v.Field("Space", Space);
  v.Field("Rigidbody", Rigidbody);
  v.Field("Renderer", Renderer);
}

void Conveyor::OnEnable() { Systems::Clock::OnPrePhysics.Add(this, &Conveyor::PrePhysicsStep); }
void Conveyor::OnDisable() { Systems::Clock::OnPrePhysics.Remove(this, &Conveyor::PrePhysicsStep); }

void Conveyor::PrePhysicsStep(float dt) {
  engine::Rigidbody* body = Rigidbody.Get();
  if (!body) return;
  engine::Vec3 v = Axis;
  if (Space == Space::Self) v = GetTransform().Rotation() * v;
  const engine::Vec3 d = v * dt;
  const engine::Vec3 p = body->Position();
  // The jump must come first: the kinematic move then aims back at p, and covering d in one step
  // is what gives the body its speed.
  body->SetPosition(p + d);
  body->MovePosition(body->Position() - d);
  // The turned v is used here as well, so a Self belt's offset advances along world directions.
  for (int i = 0; i < 3; ++i) textureOffset_[i] = Wrap(textureOffset_[i] + v[i] * dt, kGridPeriod);
  if (engine::MeshRenderer* r = Renderer.Get())
    for (const auto& m : r->Materials())
      if (m) m->SetVector(kGridOffset, textureOffset_);
}

}  // namespace Varnholt::Strideon::Snippets
