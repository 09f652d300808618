/*
 * Turns touches and pointer presses into forces on the rigid bodies they grab, split between two
 * clock events. PickBodies updates the maps keyed by touch id and the single pointer grab;
 * ApplyDragForces reads them, lets Drag queue one pull per held pin and hands the queue to
 * ApplyPulls. Queueing comes first because the force on a body is scaled by the sum of its pulls.
 * PickBodies writes Bodies, Distances and PinPoints together, except that a touch that missed gets
 * an entry in Bodies alone.
 */
#include "game/sandbox/DragRigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Pointer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::DragRigidbody, "DragRigidbody");

namespace Varnholt::Strideon::Snippets {

using Systems::Clock;

void DragRigidbody::Visit(engine::FieldVisitor& v) {
  v.Field("Cam", Cam);
  v.Field("Body", Body);
  v.Field("Bodies", Bodies);
  v.Field("Distance", Distance);
  v.Field("Distances", Distances);
  v.Field("Strength", Strength);
  v.Field("Layers", Layers);
  v.Field("PinPoint", PinPoint);
  v.Field("PinPoints", PinPoints);
  // Infinity would pass the comparison with 0, so isfinite is needed to refuse it; NaN fails both
  // tests.
  if (v.Reading() && !(std::isfinite(Strength) && Strength >= 0.0f))
    throw engine::Error(v.Where() + ": Strength must be a finite number of at least 0, not " +
                        std::to_string(Strength));
}

void DragRigidbody::OnEnable() {
  Clock::OnUpdate.Add(this, &DragRigidbody::PickBodies);
  Clock::OnPrePhysics.Add(this, &DragRigidbody::ApplyDragForces);
}

void DragRigidbody::OnDisable() {
  Clock::OnUpdate.Remove(this, &DragRigidbody::PickBodies);
  Clock::OnPrePhysics.Remove(this, &DragRigidbody::ApplyDragForces);
}

bool DragRigidbody::IsTouchActive(const engine::TouchSlot& touch) { return touch.phase != engine::TouchPhase::None; }

bool DragRigidbody::HasDraggedBody(const engine::TouchSlot& touch) const {
  // An unknown id gives no entry, and a touch that missed gives an entry with an empty reference;
  // both count as not dragging.
  const engine::Ref<engine::Rigidbody>* body = Bodies.Find(touch.touchId);
  return body && body->Get();
}

engine::Rigidbody* DragRigidbody::Pick(engine::Vec2 screen, float& distance, engine::Vec3& pin) const {
  engine::Camera* cam = Cam.Get();
  if (!cam) return nullptr;
  const engine::Ray ray = cam->ScreenPointToRay(screen);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Physics::Infinity, Layers)) return nullptr;
  if (!hit.rigidbody) return nullptr;
  // Measured from the camera's position rather than the ray's origin, because Drag rebuilds the
  // target from that same position; a different base would shift the pin as soon as it is grabbed.
  distance = glm::distance(cam->GetTransform().Position(), hit.point);
  // Kept in the body's local space, so the pin stays on the same spot of the body while it moves
  // and turns.
  pin = hit.rigidbody->GetTransform().InverseTransformPoint(hit.point);
  return hit.rigidbody;
}

void DragRigidbody::DropTouchesOffTheScreen(const engine::Touchscreen* screen) {
  // The ids are collected first because removing entries inside the loop would change the map
  // being walked. With no touchscreen, every tracked touch lands in this list.
  std::vector<int> gone;
  for (const auto& [id, body] : Bodies) {
    bool onScreen = false;
    if (screen)
      for (int i = 0; i < engine::Touchscreen::kSlotCount && !onScreen; ++i) {
        const engine::TouchSlot t = screen->Touch(i);
        onScreen = IsTouchActive(t) && t.touchId == id;
      }
    if (!onScreen) gone.push_back(id);
  }
  for (int id : gone) {
    Bodies.Remove(id);
    Distances.Remove(id);
    PinPoints.Remove(id);
  }
}

void DragRigidbody::PickBodies() {
  const engine::Touchscreen* screen = engine::InputSystem::Get().CurrentTouchscreen();
  if (screen) {
    for (int i = 0; i < engine::Touchscreen::kSlotCount; ++i) {
      const engine::TouchSlot t = screen->Touch(i);
      if (!IsTouchActive(t)) continue;
      const bool over = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
      // A tracked touch is only watched for its end. It never picks again, so a finger that missed
      // and then slides over a body grabs nothing.
      if (Bodies.ContainsKey(t.touchId)) {
        if (over) {
          Bodies.Remove(t.touchId);
          Distances.Remove(t.touchId);
          PinPoints.Remove(t.touchId);
        }
        continue;
      }
      // A touch first seen when it is already ending is not tracked, since no later phase would be
      // left to release it.
      if (over) continue;
      float distance = 0.0f;
      engine::Vec3 pin{0.0f};
      if (engine::Rigidbody* body = Pick(t.position, distance, pin)) {
        Bodies.Set(t.touchId, engine::Ref<engine::Rigidbody>(body));
        Distances.Set(t.touchId, distance);
        PinPoints.Set(t.touchId, pin);
        StartTravel(t.touchId);
      } else {
        // Without this empty entry the next frame would take the touch for a new one and cast its
        // ray again.
        Bodies.Set(t.touchId, engine::Ref<engine::Rigidbody>());
      }
    }
  }
  // A touch that ended while the tool was off is never seen ending: let it go now.
  DropTouchesOffTheScreen(screen);

  const engine::PointerReading pointer = engine::ReadCurrentPointer();
  if (!pointer.valid) return;
  if (Bodies.Count() > 0) {
    // Touches hold the tool; a release still lets the pointer's body go.
    if (pointer.releasedThisFrame) Body = {};
    return;
  }
  if (pointer.pressedThisFrame) {
    float distance = 0.0f;
    engine::Vec3 pin{0.0f};
    if (engine::Rigidbody* body = Pick(pointer.position, distance, pin)) {
      Body = body;
      Distance = distance;
      PinPoint = pin;
      StartTravel(kPointerKey);
    }
  }
  // Tested after the press, so a press and release reported in the same frame pick the body and
  // let it go at once.
  if (pointer.releasedThisFrame) Body = {};
}

void DragRigidbody::Drag(int key, engine::Rigidbody& body, engine::Vec2 screen, float distance, engine::Vec3 pin) {
  engine::Camera* cam = Cam.Get();
  if (!cam) return;
  const engine::Ray ray = cam->ScreenPointToRay(screen);
  // The targets lie on a sphere around the camera: a pin grabbed at 4 m is pulled toward points 4
  // m away, wherever the finger moves.
  targetPoint = cam->GetTransform().Position() + distance * glm::normalize(ray.direction);
  grabPoint = body.GetTransform().TransformPoint(pin);
  // The first pull stores the start; later pulls overwrite metres with the straight distance from
  // it. A pin moved 2 m away and then back to its start therefore counts 0 m, not 4.
  auto travel = travel_.find(key);
  if (travel == travel_.end()) travel_.emplace(key, Travel{grabPoint, 0.0f});
  else travel->second.metres = glm::distance(travel->second.start, grabPoint);
  // This happens per pull, not per body: two fingers on a body moving at 8 m/s leave it at 2 m/s
  // before the spring acts.
  body.SetVelocity(body.Velocity() * 0.5f);
  pulls_.push_back({&body, targetPoint, grabPoint});
}

void DragRigidbody::StartTravel(int key) {
  ++grabs_;
  auto travel = travel_.find(key);
  if (travel == travel_.end()) return;
  // An entry outlives its drag until the same key starts another one, so its metres are moved into
  // the finished sum before the entry is erased.
  finishedTravel_ += travel->second.metres;
  travel_.erase(travel);
}

float DragRigidbody::DragTravel() const {
  float metres = finishedTravel_;
  for (const auto& [key, t] : travel_) metres += t.metres;
  return metres;
}

float DragRigidbody::EffectiveMass(const engine::Rigidbody& body, engine::Vec3 worldPoint) {
  const float m = body.Mass();
  const engine::Vec3 inertia = body.InertiaTensor();
  const float smallest = std::min({inertia.x, inertia.y, inertia.z});
  const engine::Vec3 r = worldPoint - body.WorldCenterOfMass();
  // 1/m_eff = 1/m + (r x n)^T I^-1 (r x n), at most 1/m + |r|^2 / I_min over directions n.
  float inverse = 1.0f / m;
  // The farther the pin is from the centre of mass, the lighter the body appears: with mass 2,
  // smallest moment 0.5 and a 1 m lever, the inverse is 0.5 + 2 = 2.5 and the result 0.4. A
  // smallest moment of 0 leaves the plain mass.
  if (smallest > 0.0f) inverse += glm::dot(r, r) / smallest;
  return 1.0f / inverse;
}

void DragRigidbody::ApplyPulls(float dt) {
  const float gain = Strength * 1000.0f;
  for (size_t i = 0; i < pulls_.size(); ++i) {
    engine::Rigidbody* body = pulls_[i].body;
    if (!body) continue;  // already applied with an earlier pull on the same body
    // Every pull on this body in this step, and the smallest effective mass among them.
    float mass = EffectiveMass(*body, pulls_[i].grab);
    int count = 0;
    for (size_t j = i; j < pulls_.size(); ++j)
      if (pulls_[j].body == body) {
        ++count;
        mass = std::min(mass, EffectiveMass(*body, pulls_[j].grab));
      }
    float scale = 1.0f;
    // With Strength 10 and dt 0.02, one pull on an effective mass of 1 gives 10000 x 0.0004 = 4,
    // so the scale is 1.5 / 4 = 0.375; two such pulls give 8 and 0.1875. At a mass of 10 one pull
    // gives 0.4 and keeps its full force.
    const float summed = gain * count * dt * dt / mass;
    if (dt > 0.0f && summed > kMaxStepGain) scale = kMaxStepGain / summed;
    for (size_t j = i; j < pulls_.size(); ++j)
      if (pulls_[j].body == body) {
        engine::Vec3 offset = pulls_[j].target - pulls_[j].grab;
        const float length = glm::length(offset);
        // Shortens the offset but keeps its direction: 2 m counts as 0.5 m, which at a gain of
        // 10000 limits one pull to 5000 N before scaling.
        if (length > kMaxReach) offset *= kMaxReach / length;
        body->AddForceAtPosition(offset * gain * scale, pulls_[j].grab);
        // Marks the pull as done, so the outer loop does not apply this body's group a second time
        // when it reaches the later entries.
        pulls_[j].body = nullptr;
      }
  }
  pulls_.clear();
}

void DragRigidbody::ApplyDragForces(float dt) {
  pulls_.clear();
  // A touch without a body also counts here, so a body still held by the pointer gets no pull
  // while such a touch is tracked.
  if (Bodies.Count() > 0) {
    if (const engine::Touchscreen* screen = engine::InputSystem::Get().CurrentTouchscreen())
      for (int i = 0; i < engine::Touchscreen::kSlotCount; ++i) {
        const engine::TouchSlot t = screen->Touch(i);
        // HasDraggedBody must pass before the next line, which dereferences the body without a
        // check of its own.
        if (!IsTouchActive(t) || !HasDraggedBody(t)) continue;
        Drag(t.touchId, *Bodies.Get(t.touchId).Get(), t.position, Distances.Get(t.touchId), PinPoints.Get(t.touchId));
      }
  } else if (engine::Rigidbody* body = Body.Get()) {
    const engine::PointerReading pointer = engine::ReadCurrentPointer();
    if (pointer.valid) Drag(kPointerKey, *body, pointer.position, Distance, PinPoint);
  }
  ApplyPulls(dt);
}

}  // namespace Varnholt::Strideon::Snippets
