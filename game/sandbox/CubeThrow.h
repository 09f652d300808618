#pragma once
// A test thrower: every 2 s of physics time (the first 1 s after the start or a task reset)
// it destroys the cube it threw last, puts a fresh copy of the Cube template 3 m from the
// puppet's spine, on a direction that circles the puppet at 0.1 rad per second of physics
// time (azimuth elapsed x 0.1 - 1 rad from +z toward +x, 26.6 degrees up), and launches it
// at 30 m/s straight at the spine. It counts time in the clock's pre-physics steps, so
// frozen physics throws nothing. The puppet is the task manager's Agent; its part "Spine"
// is looked up once, at start. Without a task manager, a "Spine" part or a Cube it logs one
// error and stays inert.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace Varnholt::Testing {

class CubeThrow : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("CubeThrow")

  engine::Ref<engine::Rigidbody> Cube;

  void Reset();
  void PrePhysicsStep(float dt);
  void DestroyCube();
  void ThrowCube();

  engine::Rigidbody* ThrownCube() const { return thrownCube.Get(); }
  float ThrowTimer() const { return throwTimer; }
  float ElapsedTime() const { return elapsedTime; }
  bool Inert() const { return inert_; }

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Transform> spine;
  engine::Ref<engine::Rigidbody> thrownCube;
  float throwTimer = 1.0f;
  float elapsedTime = 0.0f;
  bool inert_ = false;
};

}  // namespace Varnholt::Testing
