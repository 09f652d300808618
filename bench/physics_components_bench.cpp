// Cost of one physics step through the component layer: the same puppet-like
// body as PhysicsPuppetStep, built from scene objects (nested transforms,
// Rigidbody, CapsuleCollider, ConfigurableJoint), so transform sync, pose
// write-back and contact delivery are included.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/PhysicsHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace engine;

// One capsule of the puppet: parent indexes kSegments (-1 for the root) and offset is measured
// from the parent's pivot. length leaves out the round caps, so the collider's height is length +
// 2 * radius: 0.2 + 2 * 0.15 = 0.5 for entry 0.
struct Segment {
  int parent;
  Vec3 offset;
  float radius, length;
};

// A parent must stand before its children, because BuildPuppet looks up objects[s.parent] while it
// is still filling that array.
const Segment kSegments[] = {
    {-1, {0, 1.0f, 0}, 0.15f, 0.2f}, {0, {0, 0.2f, 0}, 0.13f, 0.2f},     {1, {0, 0.2f, 0}, 0.15f, 0.2f},
    {2, {0, 0.3f, 0}, 0.1f, 0.1f},   {2, {0.2f, 0.1f, 0}, 0.05f, 0.25f}, {4, {0, -0.3f, 0}, 0.045f, 0.22f},
    {5, {0, -0.28f, 0}, 0.04f, 0.1f}, {2, {-0.2f, 0.1f, 0}, 0.05f, 0.25f}, {7, {0, -0.3f, 0}, 0.045f, 0.22f},
    {8, {0, -0.28f, 0}, 0.04f, 0.1f}, {0, {0.1f, -0.1f, 0}, 0.07f, 0.32f}, {10, {0, -0.42f, 0}, 0.06f, 0.3f},
    {11, {0, -0.4f, 0.05f}, 0.05f, 0.1f}, {0, {-0.1f, -0.1f, 0}, 0.07f, 0.32f}, {13, {0, -0.42f, 0}, 0.06f, 0.3f},
    {14, {0, -0.4f, 0.05f}, 0.05f, 0.1f},
};

// Appends 15 joints per call in segment order, which the j % 15 in the benchmark's tick relies on.
void BuildPuppet(Vec3 origin, std::vector<ConfigurableJoint*>& joints) {
  GameObject* objects[16];
  std::vector<Collider*> colliders;
  for (int i = 0; i < 16; ++i) {
    const Segment& s = kSegments[i];
    GameObject* go = GameObject::Create("Part");
    if (s.parent >= 0) go->GetTransform().SetParent(&objects[s.parent]->GetTransform(), false);
    go->GetTransform().SetLocalPosition(s.parent >= 0 ? s.offset : origin + s.offset);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(s.radius);
    capsule->SetHeight(s.length + 2 * s.radius);
    // Entries from 4 on hang below their pivot, the first four rise above it. Entry 4, of length
    // 0.25, is centred at -0.125, so its straight part runs from the pivot down to -0.25.
    capsule->SetCenter(Vec3(0, i >= 4 ? -0.5f * s.length : 0.5f * s.length, 0));
    auto* body = go->AddComponent<Rigidbody>();
    body->SetSolverIterations(10);
    body->SetMaxAngularVelocity(20);
    colliders.push_back(capsule);
    objects[i] = go;
  }
  // Neighbouring capsules overlap around their shared pivot, so without this their contacts would
  // work against the joints. Each of the 120 pairs is visited once.
  for (size_t a = 0; a < colliders.size(); ++a) {
    for (size_t b = a + 1; b < colliders.size(); ++b) Physics::IgnoreCollision(colliders[a], colliders[b]);
  }
  // Starts at 1 because the root has no parent to join; the bodies to connect were all added in
  // the first loop.
  for (int i = 1; i < 16; ++i) {
    auto* joint = objects[i]->AddComponent<ConfigurableJoint>();
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
    joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
    joint->SetAngularZMotion(ConfigurableJointMotion::Limited);
    joint->SetLowAngularXLimit({-60});
    joint->SetHighAngularXLimit({60});
    joint->SetAngularYLimit({45});
    joint->SetAngularZLimit({45});
    joint->SetRotationDriveMode(RotationDriveMode::Slerp);
    joint->SetSlerpDrive({2000, 40, std::numeric_limits<float>::infinity()});
    joint->SetConnectedBody(objects[kSegments[i].parent]->GetComponent<Rigidbody>());
    joints.push_back(joint);
  }
}

void PhysicsPuppetStepComponents(benchmark::State& state) {
  Engine::Get().Reset();
  GameObject* floor = GameObject::Create("Floor");
  floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->SetSize(Vec3(400, 1, 400));
  int n = static_cast<int>(state.range(0));
  std::vector<ConfigurableJoint*> joints;
  // Rows of eight, 3 units apart: puppet 9 stands at x = 3, z = 3.
  for (int i = 0; i < n; ++i) BuildPuppet(Vec3(3.0f * (i % 8), 0, 3.0f * (i / 8)), joints);
  int step = 0;
  auto tick = [&] {
    // step carries on from the warm-up into the timed loop, so the targets move without a jump.
    float t = step++ * 0.02f;
    for (size_t j = 0; j < joints.size(); ++j) {
      joints[j]->SetTargetRotation(Quat(Vec3(0.4f * std::sin(3 * t + j % 15), 0, 0.3f * std::sin(2 * t + 0.5f * (j % 15)))));
    }
    PhysicsHost::Simulate(0.02f);
  };
  // Half a simulated second, untimed, for the puppets to land.
  for (int i = 0; i < 25; ++i) tick();
  for (auto _ : state) tick();
  // One NaN or infinite coordinate makes the sum non-finite, so a single test covers all three.
  for (ConfigurableJoint* j : joints) {
    Vec3 p = j->GetTransform().Position();
    if (!std::isfinite(p.x + p.y + p.z) || std::fabs(p.y) > 10.0f) {
      state.SkipWithError("a puppet blew up");
      break;
    }
  }
  // The inverted rate gives time per puppet and step: 800 us for a step of 16 puppets reads as 50
  // us.
  state.counters["per_puppet"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Engine::Get().Reset();
}

BENCHMARK(PhysicsPuppetStepComponents)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
