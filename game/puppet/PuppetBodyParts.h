#pragma once
// A puppet's body parts as one set: lookup by name, one mass and one joint break force
// for every part, collisions between the puppet's own parts on or off, and the centre
// of mass of the parts still attached, refreshed after every physics step.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/puppet/BodyPart.h"

namespace Varnholt::Strideon::Physics {

class PuppetBodyParts : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("PuppetBodyParts")

  // Every part, in a fixed order; the first one's velocity is the set's Velocity.
  std::vector<engine::Ref<BodyPart>> BodyParts;
  // World centre of mass of the parts that are not severed, as of the last step.
  engine::Vec3 CenterOfMass{0.0f};

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // The part of that name (exact comparison), or none. Hits are cached.
  BodyPart* GetBodyPart(const std::string& name);
  // The number of the part of that name; the first puppet asked fixes it for the process.
  uint8_t GetBodyPartId(const std::string& name);

  float JointBreakForce() const { return _jointBreakForce; }
  void SetJointBreakForce(float f);
  float BodyPartsMass() const { return _bodyPartsMass; }
  void SetBodyPartsMass(float m);
  bool SelfCollisionEnabled() const { return selfCollisionEnabled; }
  void SetSelfCollisionEnabled(bool on);
  engine::Vec3 Velocity() const;

  // After each physics step. With no mass left in the sum (no part, or all severed)
  // the previous centre is kept.
  void UpdateCenterOfMass(float dt);

  // Authoring: Setup of every part with consecutive numbers from `firstId` in list order.
  void SetupBodyParts(uint8_t firstId = 0);

 private:
  std::unordered_map<std::string, engine::Ref<BodyPart>> bodyPartsByName;
  static inline std::map<std::string, uint8_t> bodyPartIds;
  bool selfCollisionEnabled = false;
  float _jointBreakForce = std::numeric_limits<float>::infinity();
  float _bodyPartsMass = 1.0f;
};

}  // namespace Varnholt::Strideon::Physics
