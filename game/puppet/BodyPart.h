#pragma once
// One rigid segment of a puppet: what the rest of the game needs to know about it
// (name, number, body, colliders, the target-pose bone of its name, parent and children,
// visuals, the point blood leaves from), its contacts as events, and the cut and sever
// events that a broken joint starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Gameplay {
class Character;
}

namespace Varnholt::Strideon::Physics {

class ConfigurableJointWrapper;
class BodyPart;

// Handlers of a part's contacts receive the contact and the part that reports it.
using BodyPartCollisionHandler = engine::Event<const engine::Collision&, BodyPart&>;

class BodyPart : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("BodyPart")

  // A visual of the segment with the colours its materials had at set-up.
  struct Visual {
    engine::Ref<engine::MeshRenderer> Renderer;
    std::vector<engine::Vec4> StartingColors;
    void Visit(engine::FieldVisitor& v);
  };

  // Set up by Setup while the puppet is authored; stored with it.
  std::string Name;
  uint8_t Id = 0;
  engine::Ref<engine::Rigidbody> Body;
  std::vector<engine::Ref<engine::Collider>> Colliders;
  engine::Ref<engine::Transform> Target;
  float DamageSensitivity = 1.0f;
  engine::Ref<Gameplay::Character> Owner;
  engine::Ref<BodyPart> Parent;
  std::vector<engine::Ref<BodyPart>> Children;
  bool IsCut = false;
  bool Severed = false;
  engine::Ref<engine::Transform> Origin;
  int SolverIterations = 10;
  std::vector<Visual> Renderers;

  BodyPartCollisionHandler OnCollisionEntered;
  BodyPartCollisionHandler OnCollisionStayed;
  BodyPartCollisionHandler OnCollisionExited;
  // After the part's joint broke, with the force that broke it.
  engine::Event<float, BodyPart&> OnCut;
  // When the part comes off.
  engine::Event<BodyPart&> OnSever;
  // Current pain, 0..1.
  float Pain = 0.0f;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

  // The rigid body's position; setting it moves the body.
  engine::Vec3 BodyPosition() const;
  void SetBodyPosition(engine::Vec3 p);
  // The world position of the part's object.
  engine::Vec3 TransformPosition() const;
  void SetTransformPosition(engine::Vec3 p);
  // The joint wrapper on the part's own object, or none (the root segment).
  ConfigurableJointWrapper* JointWrapper();

  // Authoring: fills the set-up fields from the hierarchy and numbers the part `id`.
  // The part's object must carry a rigid body and a renderer (engine::Error otherwise).
  void Setup(uint8_t id);
  // Makes this part and everything below it come off: OnSever for each child's whole
  // subtree first, this part last. Bodies, colliders and joints are left as they are.
  void Sever();
  // Cuts this part's joint: it breaks at the next physics step.
  void Cut();
  // The reaction to the physics engine breaking this part's joint.
  void HandleJointBreak(float force);

 private:
  engine::Ref<ConfigurableJointWrapper> _joint;
  engine::Ref<engine::ConfigurableJoint> subscribedJoint_;
};

}  // namespace Varnholt::Strideon::Physics
