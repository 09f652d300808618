#pragma once
// Dragging rigid bodies with fingers and with the pointer.
//
// Once per frame (the clock's OnUpdate) the tool decides what is held: every new touch
// casts a ray from Cam through its screen point against Layers and pins the point it hits
// on a rigid body, at the distance from the camera where it hit; a touch that hits nothing
// is still tracked, without a body, for its whole life. While any touch is tracked the
// pointer (the device used last) cannot pick; otherwise its press picks the same way and
// its release lets go. Before every physics step (OnPrePhysics) each held pin is pulled
// toward the point on its finger's current line of sight at the grab distance, with a
// spring of Strength x 1000 per metre at the pin, and the body's linear velocity is halved
// once per pull.
//
// Two things differ from a plain spring so that nothing is held for good or thrown away:
//  - the pulls a body receives in one step are scaled down together so that their summed
//    gain x dt^2 / m_eff stays at or below 1.5, m_eff being the smallest effective mass
//    at the body's pins (its mass lowered by the turning a pull at that point causes).
//    Above that the spring overshoots further every step and the body flies off; a body
//    heavy enough keeps the full force;
//  - a tracked touch that is no longer on the screen (it ended while the tool was off)
//    is dropped, and a pointer release clears the pointer's body even while touches are
//    tracked.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Touchscreen.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/SerializableDictionary.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace Varnholt::Strideon::Snippets {

class DragRigidbody : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("DragRigidbody")

  // The largest summed pull gain x dt^2 / m_eff one body receives in a step.
  static constexpr float kMaxStepGain = 1.5f;
  // The farthest offset of a pin from its target that the spring counts (metres).
  static constexpr float kMaxReach = 0.5f;

  engine::Ref<engine::Camera> Cam;
  // The pointer's drag.
  engine::Ref<engine::Rigidbody> Body;
  // Per touch id: its body (none when it hit nothing), grab distance and pin point.
  Utils::SerializableDictionary<int, engine::Ref<engine::Rigidbody>> Bodies;
  float Distance = 0.0f;
  Utils::SerializableDictionary<int, float> Distances;
  // Spring gain in thousands per metre; negative or not finite is a load error.
  float Strength = 10.0f;
  // The layers the pick ray hits (a bit per layer).
  int Layers = 0;
  // Pin points in the local space of the body's object.
  engine::Vec3 PinPoint{0.0f};
  Utils::SerializableDictionary<int, engine::Vec3> PinPoints;

  void PickBodies();
  void ApplyDragForces(float dt);
  bool HasDraggedBody(const engine::TouchSlot& touch) const;
  static bool IsTouchActive(const engine::TouchSlot& touch);

  // The effective mass of `body` for a pull at `worldPoint`: the smallest over the pull's
  // directions, from its mass and the smallest of its moments of inertia.
  static float EffectiveMass(const engine::Rigidbody& body, engine::Vec3 worldPoint);

  // Run figures: bodies picked (by touches and the pointer), and the metres the held pin
  // points moved, each from where its drag's first pull found it to where its last did.
  int Grabs() const { return grabs_; }
  float DragTravel() const;

  // The last target and pin point computed (world space).
  engine::Vec3 TargetPoint() const { return targetPoint; }
  engine::Vec3 GrabPoint() const { return grabPoint; }

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Casts the pick ray through `screen`: the body hit, its distance and local pin point.
  engine::Rigidbody* Pick(engine::Vec2 screen, float& distance, engine::Vec3& pin) const;
  // Queues one pull (the velocity halving happens at once).
  // `key`: the touch id, or kPointerKey.
  void Drag(int key, engine::Rigidbody& body, engine::Vec2 screen, float distance, engine::Vec3 pin);
  static constexpr int kPointerKey = -1;
  void ApplyPulls(float dt);
  void DropTouchesOffTheScreen(const engine::Touchscreen* screen);

  struct Pull {
    engine::Rigidbody* body;
    engine::Vec3 target, grab;
  };
  std::vector<Pull> pulls_;
  // A new drag under `key`: the last one's travel is counted as done.
  void StartTravel(int key);
  struct Travel {
    engine::Vec3 start{0.0f};
    float metres = 0.0f;
  };
  int grabs_ = 0;
  float finishedTravel_ = 0.0f;
  // Each drag's pin point at its first pull and its travel since, by touch id
  // (kPointerKey: the pointer's).
  std::map<int, Travel> travel_;
  engine::Vec3 targetPoint{0.0f};
  engine::Vec3 grabPoint{0.0f};
};

}  // namespace Varnholt::Strideon::Snippets
