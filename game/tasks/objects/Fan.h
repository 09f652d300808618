#pragma once
// A wind prop. While an attempt runs it spins its Propeller by RotationAxis x dt degrees
// about the propeller's own axes before each physics step and, while the agent's centre of
// mass lies inside the world box of EffectArea, adds the plain force forward x Force (the
// fan's own forward) to every body part of the agent. Its wind (Particles, a particle
// system whose object it switches on and off) shows when the attempt starts and while the
// desktop plays, and hides at a task-manager reset and while the desktop is paused.
// A missing reference warns once and skips what needs it.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Collider;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Varnholt::Strideon::Resources::Props {

class Fan : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Fan")
  engine::Ref<engine::Collider> EffectArea;
  engine::Ref<engine::ParticleSystem> Particles;
  float Force = 1.0f;
  engine::Ref<engine::Transform> Propeller;
  engine::Vec3 RotationAxis{0.0f, -720.0f, 0.0f};

  void ShowParticles();
  void HideParticles();
  void SetParticlesVisible(bool visible);
  void ResetFan();
  void PrePhysicsStep(float dt);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Warns once per missing reference.
  void Missing(const char* what, unsigned bit);
  unsigned warned_ = 0;
};

}  // namespace Varnholt::Strideon::Resources::Props
