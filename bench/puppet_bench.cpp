// One authored puppet standing on a floor, per 0.02 s physics step: the game's whole
// step (pose control with its four IK solves, the world step, the centre of mass) and,
// in the same run, the world step alone, so the pose's share shows as a ratio.
#include <benchmark/benchmark.h>

#include "engine/core/PhysicsHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"

namespace {

using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Systems::Clock;

constexpr float kStep = 0.02f;

// A fresh engine with a floor and one puppet whose hips are held, so that it keeps
// standing (and posing) for as many steps as the benchmark runs.
Character* StandingPuppet() {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  Clock::ResetForTests();
  engine::PhysicsWorld::Get();
  auto* floor = engine::GameObject::Create("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  auto* puppet = engine::Templates::Instantiate("Puppet")->GetComponent<Character>();
  puppet->BodyParts->GetBodyPart("Hips")->Body->SetIsKinematic(true);
  for (int i = 0; i < 25; ++i) Clock::SimulatePhysics(kStep);
  return puppet;
}

void PuppetPoseIKAndPhysicsStep(benchmark::State& state) {
  StandingPuppet();
  for (auto _ : state) Clock::SimulatePhysics(kStep);
  engine::Engine::Get().Reset();
  Clock::ResetForTests();
}
BENCHMARK(PuppetPoseIKAndPhysicsStep)->Unit(benchmark::kMicrosecond);

void PuppetPhysicsStepOnly(benchmark::State& state) {
  Character* puppet = StandingPuppet();
  puppet->PoseControl->AutoUpdatePose = false;
  for (auto _ : state) Clock::SimulatePhysics(kStep);
  engine::Engine::Get().Reset();
  Clock::ResetForTests();
}
BENCHMARK(PuppetPhysicsStepOnly)->Unit(benchmark::kMicrosecond);

void PuppetPoseUpdateOnly(benchmark::State& state) {
  Character* puppet = StandingPuppet();
  for (auto _ : state) puppet->PoseControl->UpdatePose();
  engine::Engine::Get().Reset();
  Clock::ResetForTests();
}
BENCHMARK(PuppetPoseUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
