/*
 * Throws one cube at a time at a puppet's spine, driven by the clock's pre-physics event. Start
 * resolves the spine, PrePhysicsStep advances two counters, and when the throw counter is full it
 * calls DestroyCube before ThrowCube overwrites thrownCube, the handle to the previous copy. A
 * task reset puts both counters back and removes the cube in flight.
 */
#include "game/sandbox/CubeThrow.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Testing::CubeThrow, "CubeThrow");

namespace Varnholt::Testing {

using Strideon::Gameplay::Managers::TaskManager;
using Strideon::Systems::Clock;

void CubeThrow::Visit(engine::FieldVisitor& v) { v.Field("Cube", Cube); }

void CubeThrow::OnEnable() {
  Clock::OnPrePhysics.Add(this, &CubeThrow::PrePhysicsStep);
  TaskManager::OnReset.Add(this, &CubeThrow::Reset);
}

void CubeThrow::OnDisable() {
  Clock::OnPrePhysics.Remove(this, &CubeThrow::PrePhysicsStep);
  TaskManager::OnReset.Remove(this, &CubeThrow::Reset);
}

void CubeThrow::Start() {
  std::string missing;
  TaskManager* manager = TaskManager::Instance();
  Strideon::Gameplay::Character* agent = manager ? manager->Agent.Get() : nullptr;
  Strideon::Physics::PuppetBodyParts* parts = agent ? agent->BodyParts.Get() : nullptr;
  Strideon::Physics::BodyPart* part = parts ? parts->GetBodyPart("Spine") : nullptr;
  // The chain is checked from its outer end inward, so the message names the first broken link; a
  // missing agent and missing body parts share the second text.
  if (!manager) missing = "there is no task manager";
  else if (!parts) missing = "the task manager has no puppet with body parts";
  else if (!part) missing = "the puppet has no body part \"Spine\"";
  else if (!Cube.Get()) missing = "Cube is not set";
  if (!missing.empty()) {
    inert_ = true;
    engine::Log::Error("CubeThrow on '" + GetGameObject().Name() + "': " + missing + "; no cubes are thrown");
    return;
  }
  spine = &part->GetTransform();
}

void CubeThrow::Reset() {
  throwTimer = 1.0f;
  elapsedTime = 0.0f;
  DestroyCube();
}

void CubeThrow::DestroyCube() {
  if (engine::Rigidbody* cube = thrownCube.Get()) engine::Destroy(&cube->GetGameObject());
}

void CubeThrow::PrePhysicsStep(float dt) {
  if (inert_ || !spine.Get()) return;
  throwTimer += dt;
  elapsedTime += dt;
  if (throwTimer >= 2.0f) {
    // The overshoot is dropped: a timer that reaches 2.01 restarts at 0, not at 0.01.
    throwTimer = 0.0f;
    DestroyCube();
    ThrowCube();
  }
}

void CubeThrow::ThrowCube() {
  engine::Transform* at = spine.Get();
  engine::Rigidbody* cube = Cube.Get();
  if (!at || !cube) return;
  const engine::Vec3 p = at->Position();
  // At an elapsed time of 1 s, a is -0.9 and the raw vector (-0.78, 0.5, 0.62); normalised it is
  // about (-0.70, 0.45, 0.56), which puts the copy 2.1 m toward -x, 1.3 m up and 1.7 m toward +z.
  const float a = elapsedTime * 0.1f - 1.0f;
  const engine::Vec3 d = glm::normalize(engine::Vec3(std::sin(a), 0.5f, std::cos(a)));
  engine::GameObject* copy = engine::Templates::Instantiate(cube->GetGameObject(), p + 3.0f * d, engine::math::kIdentity);
  engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>();
  thrownCube = body;
  copy->SetActive(true);
  if (body) body->SetVelocity((p - body->Position()) * 10.0f);
}

}  // namespace Varnholt::Testing
