#pragma once
// Particles emitted from the object's forward axis in a cone, flying under gravity and
// bouncing off the physics world, drawn as camera-facing discs with the system's material
// on its object's layer (one triangle around each disc: the material's shader draws the
// disc, where uv * 2 - 1 is shorter than 1, and nothing beyond it).
//
// Each frame, after the physics steps and the update hooks, every playing system emits
// on the main thread and schedules its update job on the shared job system; then it
// raises OnUpdateScheduled with that job so that other code can chain its own jobs after
// it (handing the chain's last handle back through AddJob). Every chain is completed
// before the frame is drawn, before the system's next update, when the system is
// disabled or destroyed, when its maximum count changes, and whenever the main thread
// reads or writes its particles; so between updates the live arrays belong to the main
// thread.
//
// Values that make no system (a negative or non-finite lifetime, rate, speed or size, a
// maximum count of 0 or above kMaxParticlesCap) are refused when a scene or template is
// read, naming the field.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/jobs/JobSystem.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleCollider.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

class Material;
class Mesh;
struct RenderScene;

class ParticleSystem : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("ParticleSystem")
  static constexpr int kMaxParticlesCap = 1 << 18;

  // A number of particles emitted at a time after the start of each cycle.
  struct Burst {
    float Time = 0;
    int Count = 0;
    void Visit(FieldVisitor& v);
  };

  // Main settings.
  float Duration = 5.0f;  // length of one emission cycle, seconds
  bool Looping = true;
  bool PlayOnAwake = true;
  float StartLifetime = 5.0f;
  float StartSpeed = 5.0f;  // may be changed while playing: read at each emission
  float StartSizeMin = 1.0f, StartSizeMax = 1.0f;  // diameter, uniform in the range
  Vec4 StartColor{1, 1, 1, 1};
  float GravityModifier = 0.0f;  // times the physics gravity
  bool WorldSpace = true;  // particles stay where they were emitted while the emitter moves
  uint32_t RandomSeed = 0;  // 0: a seed of the instance's own; read at the first emission

  // Emission.
  float RateOverTime = 10.0f;  // particles per second
  std::vector<Burst> Bursts;

  // Shape: a cone around the forward axis; half-angle in degrees, base radius in metres.
  float ShapeAngle = 25.0f;
  float ShapeRadius = 0.0f;

  // World collision: against colliders on the layers of CollidesWith (bit n: layer n).
  bool Collision = false;
  uint32_t CollidesWith = 0xffffffffu;
  float Bounce = 0.5f;       // share of the normal speed kept
  float RadiusScale = 1.0f;  // collision radius = size / 2 × this

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  int MaxParticles() const { return maxParticles_; }
  // Completes the running chain first; live particles past the new maximum are dropped.
  void SetMaxParticles(int n);
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  void Play();
  // Stops emitting; live particles go on to the end of their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  bool IsPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive();
  // Emits `count` particles now (up to the maximum).
  void Emit(int count);
  int ParticleCount();

  // The live particles (completes the running chain first). Positions and velocities
  // are in world space, or in the object's space when WorldSpace is off; size is the
  // diameter; lifetime the seconds left.
  std::span<Vec3> Positions();
  std::span<Vec3> Velocities();
  std::span<float> Sizes();
  std::span<float> RemainingLifetimes();

  // What chained jobs use: arrays of MaxParticles entries whose first `count` are live,
  // valid from the update job's end until the chain is completed.
  struct JobData {
    Vec3* position = nullptr;
    Vec3* velocity = nullptr;
    float* size = nullptr;
    float* lifetime = nullptr;
    int count = 0;
    int capacity = 0;
  };
  // Only from a job that depends on this frame's update job.
  JobData* DataForJobs() { return &data_; }

  // Raised on the main thread right after this system scheduled its update job.
  Event<ParticleSystem&, const jobs::JobHandle&> OnUpdateScheduled;
  // From a handler of OnUpdateScheduled: a job this system completes with its own.
  void AddJob(const jobs::JobHandle& h);
  // Waits for this system's update job and every job chained to it.
  void CompleteJobs();

  // The frame's particle pass (engine loop): every enabled system's emission and update.
  static void UpdateAll(float dt);
  // Completes the chains of every system.
  static void CompleteAll();
  // Enabled systems, in the order they were enabled.
  static const std::vector<ParticleSystem*>& AllSystems();

  // The disc mesh of the live particles as last built for drawing (null when there are
  // none or nothing was drawn).
  const Mesh* DrawMesh() const { return mesh_.get(); }

 private:
  void Allocate(int capacity);
  void Update(float dt);
  void EmitOne(const Mat4& emitterToWorld, const Quat& emitterRotation);
  void GatherColliders(float dt, Vec3 gravity);
  static void Contribute(RenderScene& scene);
  void BuildMesh();

  int maxParticles_ = 1000;
  std::shared_ptr<Material> material_;
  std::vector<Vec3> positions_, velocities_;
  std::vector<float> sizes_, lifetimes_;
  JobData data_;
  std::vector<ParticleCollider> shapes_;  // read by the update job
  std::vector<jobs::JobHandle> jobs_;
  bool playing_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  Random random_;
  bool seeded_ = false;  // at the first emission, from RandomSeed
  std::shared_ptr<Mesh> mesh_;
  int64_t meshFrame_ = -1;
};

}  // namespace engine
