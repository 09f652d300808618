/*
 * Keeps live particles packed at the front of four parallel arrays, moves them in a scheduled job
 * and gives the renderer one mesh per system. UpdateAll walks the enabled systems; Update finishes
 * the previous chain, emits, copies nearby colliders into shapes_ and schedules a job that writes
 * through data_. The main thread and the job share these without a lock, so CompleteJobs has to
 * come before main-thread access. At drawing time Contribute completes the chain, builds the mesh
 * and queues it.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"

STRIDEON_COMPONENT(engine::ParticleSystem, "ParticleSystem");

namespace engine {
namespace {

// The function-local static is built at first use, so the start-up order of source files does not
// matter.
std::vector<ParticleSystem*>& Live() {
  static std::vector<ParticleSystem*> live;
  return live;
}

bool Finite(float f) { return std::isfinite(f); }

}  // namespace

void ParticleSystem::Burst::Visit(FieldVisitor& v) {
  v.Field("Time", Time);
  v.Field("Count", Count);
  if (!v.Reading()) return;
  if (!Finite(Time) || Time < 0) v.Refuse("Time", detail::NumberText(Time) + " is no time within a cycle");
  if (Count < 0) v.Refuse("Count", std::to_string(Count) + " is not a number of particles");
}

void ParticleSystem::Visit(FieldVisitor& v) {
  std::string material = material_ ? RenderAssets::KeyOf(material_) : std::string();
  v.Field("Duration", Duration);
  v.Field("Looping", Looping);
  v.Field("PlayOnAwake", PlayOnAwake);
  v.Field("StartLifetime", StartLifetime);
  v.Field("StartSpeed", StartSpeed);
  v.Field("StartSizeMin", StartSizeMin);
  v.Field("StartSizeMax", StartSizeMax);
  v.Field("StartColor", StartColor);
  v.Field("GravityModifier", GravityModifier);
  v.Field("MaxParticles", maxParticles_);
  v.Field("WorldSpace", WorldSpace);
  v.Field("RandomSeed", RandomSeed);
  v.Field("RateOverTime", RateOverTime);
  v.Field("Bursts", Bursts);
  v.Field("ShapeAngle", ShapeAngle);
  v.Field("ShapeRadius", ShapeRadius);
  v.Field("Collision", Collision);
  v.Field("CollidesWith", CollidesWith);
  v.Field("Bounce", Bounce);
  v.Field("RadiusScale", RadiusScale);
  v.Field("Material", material);
  if (!v.Reading()) return;
  auto text = [](float f) { return detail::NumberText(f); };
  auto amount = [&](const char* name, float f, const char* what) {
    // NaN < 0 is false, so it takes the finiteness test to catch NaN.
    if (!Finite(f) || f < 0) v.Refuse(name, text(f) + " is not " + what + " (finite and not negative)");
  };
  if (!Finite(Duration) || Duration <= 0) v.Refuse("Duration", text(Duration) + " is no cycle (a positive number of seconds)");
  amount("StartLifetime", StartLifetime, "a lifetime");
  amount("StartSpeed", StartSpeed, "a speed");
  amount("StartSizeMin", StartSizeMin, "a size");
  amount("StartSizeMax", StartSizeMax, "a size");
  if (StartSizeMax < StartSizeMin)
    v.Refuse("StartSizeMax", text(StartSizeMax) + " is below StartSizeMin " + text(StartSizeMin));
  amount("RateOverTime", RateOverTime, "a rate");
  amount("ShapeRadius", ShapeRadius, "a radius");
  amount("Bounce", Bounce, "a bounce factor");
  amount("RadiusScale", RadiusScale, "a radius scale");
  // EmitOne takes the tangent of this angle, which grows without bound towards 90 degrees.
  if (!Finite(ShapeAngle) || ShapeAngle < 0 || ShapeAngle >= 90)
    v.Refuse("ShapeAngle", text(ShapeAngle) + " is no cone (0 up to 90 degrees)");
  if (!Finite(GravityModifier)) v.Refuse("GravityModifier", text(GravityModifier) + " is not finite");
  for (int i = 0; i < 4; ++i)
    if (!Finite(StartColor[i])) v.Refuse("StartColor", "a colour holds finite numbers only");
  if (maxParticles_ <= 0 || maxParticles_ > kMaxParticlesCap)
    v.Refuse("MaxParticles",
             std::to_string(maxParticles_) + " is outside 1 to " + std::to_string(kMaxParticlesCap));
  try {
    material_ = material.empty() ? nullptr : RenderAssets::GetMaterial(material);
  } catch (const Error& e) {
    throw Error(v.Where() + " field 'Material': " + e.what());
  }
}

void ParticleSystem::Awake() {
  Allocate(maxParticles_);
  if (PlayOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  Live().push_back(this);
  // One registration serves all systems, because Contribute walks the whole list; a second would
  // queue each of them twice.
  static bool installed = false;
  if (!installed) {
    RenderSystem::AddContributor(&ParticleSystem::Contribute);
    installed = true;
  }
}

void ParticleSystem::OnDisable() {
  CompleteJobs();
  auto& l = Live();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// A running job points into this object's data_ and shapes_, so it has to end before they are
// freed.
void ParticleSystem::OnDestroy() { CompleteJobs(); }

// Resizing can move the arrays, so data_ is rebuilt from their new addresses and no job may be
// running. With 800 live particles and a capacity of 500, the first 500 stay.
void ParticleSystem::Allocate(int capacity) {
  const int keep = std::min(data_.count, capacity);
  positions_.resize(static_cast<size_t>(capacity));
  velocities_.resize(static_cast<size_t>(capacity));
  sizes_.resize(static_cast<size_t>(capacity));
  lifetimes_.resize(static_cast<size_t>(capacity));
  data_ = {positions_.data(), velocities_.data(), sizes_.data(), lifetimes_.data(), keep, capacity};
}

void ParticleSystem::SetMaxParticles(int n) {
  if (n <= 0 || n > kMaxParticlesCap)
    throw Error("a particle system holds 1 to " + std::to_string(kMaxParticlesCap) + " particles, not " +
                std::to_string(n));
  CompleteJobs();
  maxParticles_ = n;
  Allocate(n);
}

void ParticleSystem::Play() {
  // Calling Play on a playing system leaves its cycle alone; after a stop the clock and the
  // emission fraction start from zero.
  if (!playing_) {
    time_ = 0;
    emitCarry_ = 0;
  }
  playing_ = true;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  CompleteJobs();
  data_.count = 0;
}

bool ParticleSystem::IsAlive() { return playing_ || ParticleCount() > 0; }

int ParticleSystem::ParticleCount() {
  CompleteJobs();
  return data_.count;
}

std::span<Vec3> ParticleSystem::Positions() {
  CompleteJobs();
  return {positions_.data(), static_cast<size_t>(data_.count)};
}
std::span<Vec3> ParticleSystem::Velocities() {
  CompleteJobs();
  return {velocities_.data(), static_cast<size_t>(data_.count)};
}
std::span<float> ParticleSystem::Sizes() {
  CompleteJobs();
  return {sizes_.data(), static_cast<size_t>(data_.count)};
}
std::span<float> ParticleSystem::RemainingLifetimes() {
  CompleteJobs();
  return {lifetimes_.data(), static_cast<size_t>(data_.count)};
}

void ParticleSystem::AddJob(const jobs::JobHandle& h) {
  if (h.Valid()) jobs_.push_back(h);
}

void ParticleSystem::CompleteJobs() {
  if (jobs_.empty()) return;
  for (const auto& h : jobs_) jobs::JobSystem::Shared().Complete(h);
  jobs_.clear();
}

// Works whether or not the system is playing. Particles beyond the free capacity are dropped, not
// kept for later.
void ParticleSystem::Emit(int count) {
  CompleteJobs();
  const Transform& t = GetTransform();
  // Rotation and translation only: the object's scale does not reach world-space particles. In
  // object space the identity is enough, since the model matrix places them when drawn.
  const Mat4 toWorld = WorldSpace ? glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()) : Mat4(1);
  const Quat rot = WorldSpace ? t.Rotation() : math::kIdentity;
  for (int i = 0; i < count && data_.count < data_.capacity; ++i) EmitOne(toWorld, rot);
}

// Callers must have completed the jobs and checked that count is below capacity, because the
// particle is written at data_.count without a test here.
void ParticleSystem::EmitOne(const Mat4& toWorld, const Quat& rotation) {
  if (!seeded_) {
    // Seeding happens once, so a RandomSeed changed later has no effect and a replay continues the
    // sequence.
    random_.Seed(RandomSeed ? RandomSeed : InstanceId());
    seeded_ = true;
  }
  // A point of the base disc, uniform over its area, and a direction that leans out
  // with it: the cone's axis at the centre, the cone's side at the rim.
  Vec2 disc;
  // Points of the square outside the unit disc are redrawn, about one in five. The braces evaluate
  // left to right, so x is drawn before y.
  do {
    disc = {random_.Range(-1, 1), random_.Range(-1, 1)};
  } while (glm::dot(disc, disc) > 1.0f);
  // The lean uses the unscaled disc, so particles fan out even with ShapeRadius 0. At 45 degrees
  // spread is 1: the rim point (1, 0) gives the direction (1, 0, 1) / sqrt(2), while the centre
  // gives (0, 0, 1).
  const float spread = std::tan(glm::radians(ShapeAngle));
  const Vec3 dir = glm::normalize(Vec3(disc * spread, 1.0f));
  const int i = data_.count++;
  positions_[i] = Vec3(toWorld * glm::vec4(disc * ShapeRadius, 0, 1));
  velocities_[i] = rotation * dir * StartSpeed;
  sizes_[i] = random_.Range(StartSizeMin, StartSizeMax);
  lifetimes_[i] = StartLifetime;
}

// Queries the physics world around the emitter and its particles, then copies the shapes into the
// particles' own space, so the job needs no access to the scene.
void ParticleSystem::GatherColliders(float dt, Vec3 gravity) {
  shapes_.clear();
  const Transform& t = GetTransform();
  Vec3 lo = t.Position(), hi = lo;
  float fastest = StartSpeed, largest = StartSizeMax;
  const Mat4 toWorld = WorldSpace ? Mat4(1) : t.LocalToWorldMatrix();
  for (int i = 0; i < data_.count; ++i) {
    const Vec3 p = WorldSpace ? positions_[i] : Vec3(toWorld * glm::vec4(positions_[i], 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    fastest = std::max(fastest, glm::length(velocities_[i]));
    largest = std::max(largest, sizes_[i]);
  }
  // For world-space particles the first term bounds the movement of this step: speed 5, gravity 10
  // and dt 0.02 give (5 + 0.2) * 0.02 = 0.104.
  const float margin = (fastest + glm::length(gravity) * dt) * dt + largest * RadiusScale + ShapeRadius + 0.1f;
  const Vec3 centre = (lo + hi) * 0.5f;
  const Vec3 half = (hi - lo) * 0.5f + Vec3(margin);
  const Mat4 toLocal = WorldSpace ? Mat4(1) : glm::inverse(toWorld);
  const Quat rotToLocal = WorldSpace ? math::kIdentity : glm::conjugate(t.Rotation());
  for (Collider* c : Physics::OverlapBox(centre, half, math::kIdentity, static_cast<int>(CollidesWith))) {
    if (c->IsTrigger()) continue;
    const Transform& ct = c->GetTransform();
    physics::ShapeDesc desc;
    c->FillShape(desc, ct.LossyScale());
    ParticleCollider s;
    s.centre = Vec3(toLocal * glm::vec4(ct.TransformPoint(c->Center()), 1));
    s.rotation = rotToLocal * ct.Rotation();
    switch (desc.type) {
      case physics::ShapeType::Box:
        s.kind = ParticleCollider::Kind::Box;
        s.halfExtents = desc.halfExtents;
        break;
      case physics::ShapeType::Sphere:
        s.kind = ParticleCollider::Kind::Sphere;
        s.radius = desc.radius;
        break;
      case physics::ShapeType::Capsule:
        s.kind = ParticleCollider::Kind::Capsule;
        s.radius = desc.radius;
        s.axis = desc.axis;
        // The height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5. The
        // floor of zero turns a capsule shorter than its caps into a sphere and keeps the bounds
        // of std::clamp in Collide in order.
        s.halfSegment = std::max(0.0f, desc.height * 0.5f - desc.radius);
        break;
      default:
        continue;  // meshes: particles pass through them
    }
    shapes_.push_back(s);
  }
}

void ParticleSystem::Update(float dt) {
  CompleteJobs();
  const Transform& t = GetTransform();
  if (playing_ && dt > 0) {
    const Mat4 toWorld = WorldSpace ? glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()) : Mat4(1);
    const Quat rot = WorldSpace ? t.Rotation() : math::kIdentity;
    const float before = time_;
    time_ += dt;
    // The fraction is carried over: at 10 per second and dt 0.016 each frame adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += RateOverTime * dt;
    int count = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(count);
    for (const Burst& b : Bursts)
      if (b.Time >= before && b.Time < time_ && b.Time < Duration) count += b.Count;
    for (int i = 0; i < count && data_.count < data_.capacity; ++i) EmitOne(toWorld, rot);
    if (time_ >= Duration) {
      if (Looping) time_ = std::fmod(time_, Duration);
      else playing_ = false;
    }
  }

  Vec3 gravity = Physics::Gravity() * GravityModifier;
  if (!WorldSpace) gravity = glm::conjugate(t.Rotation()) * gravity;
  const bool collide = Collision && dt > 0;
  if (collide) GatherColliders(dt, gravity);
  else shapes_.clear();

  JobData* data = &data_;
  const std::vector<ParticleCollider>* shapes = &shapes_;
  const float bounce = Bounce, radiusScale = RadiusScale;
  // Settings are captured by value, so the main thread may change them while the job runs; data
  // and shapes are pointers, so what they point to must stay untouched until CompleteJobs.
  jobs::JobHandle update = jobs::JobSystem::Shared().Schedule([data, shapes, dt, gravity, bounce, radiusScale] {
    const Vec3 fall = 0.5f * gravity * dt * dt;
    int n = data->count;
    for (int i = 0; i < n;) {
      float& life = data->lifetime[i];
      life -= dt;
      // i is not advanced after a removal, so the moved particle is aged and moved in its turn. If
      // particle 1 of 0..2 dies, 2 goes into slot 1; indices therefore do not identify a particle
      // across updates.
      if (life <= 0) {
        // The last live particle takes this place.
        --n;
        data->position[i] = data->position[n];
        data->velocity[i] = data->velocity[n];
        data->size[i] = data->size[n];
        data->lifetime[i] = data->lifetime[n];
        continue;
      }
      Vec3& p = data->position[i];
      Vec3& v = data->velocity[i];
      const Vec3 from = p;
      // Exact under constant gravity.
      p += v * dt + fall;
      // Velocity changes after position, since p needs the speed at the start of the step: from
      // rest with gravity -10 and dt 0.1, p moves by -0.05 and v becomes -1.
      v += gravity * dt;
      const float r = data->size[i] * 0.5f * radiusScale;
      for (const ParticleCollider& s : *shapes) s.Collide(from, p, v, r, bounce);
      ++i;
    }
    data->count = n;
  });
  // Listed before the event is raised, so a handler that reads the particles waits for this job.
  jobs_.push_back(update);
  OnUpdateScheduled.Raise(*this, update);
}

void ParticleSystem::UpdateAll(float dt) {
  // A copy: handlers may create or destroy systems.
  std::vector<ParticleSystem*> systems = Live();
  // A copied pointer may belong to a system that is gone, so it is looked up in the live list
  // before use. Systems enabled during the pass wait for the next one.
  for (ParticleSystem* s : systems)
    if (std::find(Live().begin(), Live().end(), s) != Live().end()) s->Update(dt);
}

void ParticleSystem::CompleteAll() {
  for (ParticleSystem* s : Live()) s->CompleteJobs();
}

const std::vector<ParticleSystem*>& ParticleSystem::AllSystems() { return Live(); }

void ParticleSystem::BuildMesh() {
  const int n = data_.count;
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "particles";
  }
  std::vector<Vec3> pos, corner;
  std::vector<glm::vec2> uv;
  std::vector<Color> color;
  std::vector<uint32_t> idx;
  pos.reserve(static_cast<size_t>(n) * 3);
  corner.reserve(static_cast<size_t>(n) * 3);
  uv.reserve(static_cast<size_t>(n) * 3);
  color.assign(static_cast<size_t>(n) * 3, Color(StartColor));
  idx.reserve(static_cast<size_t>(n) * 3);
  // Each particle's disc (its corners' offsets in radii, uv * 2 - 1, of length 1 at the
  // rim) is drawn as the one triangle around it: a software rasteriser's cost goes with
  // the triangles more than with the pixels of discs this small (a quad's two cost more,
  // an octagon's six twice as much), and the shaders draw nothing beyond the rim.
  static const float kRoot3 = std::sqrt(3.0f);
  // The unit circle touches each side of this triangle, whose corners lie 2 from the centre.
  // Corner (0, 2) gets uv (0.5, 1.5), and uv * 2 - 1 gives (0, 2) back.
  static const glm::vec2 kCorners[3] = {{0, 2}, {-kRoot3, -1}, {kRoot3, -1}};
  float largest = 0;
  for (int i = 0; i < n; ++i) {
    largest = std::max(largest, std::abs(sizes_[i]));
    const uint32_t base = static_cast<uint32_t>(pos.size());
    for (const glm::vec2& c : kCorners) {
      pos.push_back(positions_[i]);
      // The corner's offset and the disc's diameter; the shader turns it to the camera.
      corner.push_back({c.x, c.y, sizes_[i]});
      uv.push_back(c * 0.5f + 0.5f);
    }
    idx.insert(idx.end(), {base, base + 1, base + 2});
  }
  // The old indices go first and the new ones come last, so none points past the end of a shorter
  // vertex array while the arrays are replaced.
  mesh_->SetIndices({});
  mesh_->SetPositions(std::move(pos));
  mesh_->SetNormals(std::move(corner));
  mesh_->SetUvs(std::move(uv));
  mesh_->SetColors(std::move(color));
  mesh_->SetIndices(std::move(idx));
  mesh_->RecalculateBounds();
  // The discs spread around their centres: half the diameter (times a material's
  // "_Spread") along the camera's right and up axes, and a triangle's corners twice that.
  const float spread = material_ && material_->HasProperty("_Spread") ? std::abs(material_->GetFloat("_Spread")) : 1.0f;
  Bounds bounds = mesh_->GetBounds();
  bounds.extents += Vec3(largest * spread);
  mesh_->SetBounds(bounds);
}

void ParticleSystem::Contribute(RenderScene& scene) {
  if (Graphics::Headless()) return;
  const int64_t frame = Time::FrameCount();
  for (ParticleSystem* s : Live()) {
    s->CompleteJobs();
    if (s->data_.count == 0 || !s->material_) continue;
    // A second call in the same frame reuses the mesh, so particles changed after the first call
    // show up in the next frame.
    if (s->meshFrame_ != frame) {
      s->BuildMesh();
      s->meshFrame_ = frame;
    }
    const Transform& t = s->GetTransform();
    const Mat4 model = s->WorldSpace ? Mat4(1) : t.LocalToWorldMatrix();
    scene.items.push_back({s->mesh_.get(), s->material_.get(), model, s->GetGameObject().Layer(), false, false});
  }
}

}  // namespace engine
