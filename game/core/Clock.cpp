/*
 * Turns engine frames into physics steps and game events: Update passes the engine's times to
 * Step, which runs fixed steps through SimulatePhysics and then raises OnUpdate. The events and
 * switches are static and outlive the component, while the balance and Ready belong to it. Init
 * has to come before the routine wrappers, which do nothing without a live clock.
 */
#include "game/core/Clock.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PhysicsHost.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Varnholt::Strideon::Systems {
namespace {
// The single live clock; empty once its object is destroyed.
engine::Ref<Clock>& InstanceRef() {
  static engine::Ref<Clock> instance;
  return instance;
}
}  // namespace

Clock* Clock::Init() {
  // Repeated calls return the same clock; once it has been destroyed, the next call makes a new
  // one.
  if (Clock* live = Instance()) return live;
  engine::PhysicsHost::SetAutoSimulation(false);
  engine::GameObject* go = engine::GameObject::Create("Clock");
  engine::DontDestroyOnLoad(go);
  Clock* clock = go->AddComponent<Clock>();
  InstanceRef() = engine::Ref<Clock>(clock);
  return clock;
}

Clock* Clock::Instance() { return InstanceRef().Get(); }

void Clock::SimulatePhysics(float dt) {
  OnPrePhysics.Raise(dt);
  engine::PhysicsHost::Simulate(dt);
  OnPostPhysics.Raise(dt);
}

engine::RoutineHandle Clock::StartCoroutineWrap(engine::Routine routine) {
  Clock* clock = Instance();
  if (!clock) return {};
  return clock->StartRoutine(std::move(routine));
}

void Clock::StopCoroutineWrap(engine::RoutineHandle handle) {
  if (Clock* clock = Instance()) clock->StopRoutine(handle);
}

int Clock::TargetFrameRate() { return engine::Time::TargetFrameRate(); }

void Clock::SetTargetFrameRate(int fps) {
  if (fps <= 0) return;  // no rate to aim at; the current target stays
  engine::Time::SetTargetFrameRate(fps);
  if (Clock* clock = Instance()) clock->Ready = false;
}

bool Clock::RunInputUpdate() { return manualInputUpdate_; }
void Clock::SetRunInputUpdate(bool) { manualInputUpdate_ = false; }

void Clock::LogHandlerException(const std::exception& e) { engine::Log::Exception(e); }

// A live clock keeps its Ready flag and its balance.
void Clock::ResetForTests() {
  OnUpdate.Clear();
  OnPrePhysics.Clear();
  OnPostPhysics.Clear();
  OnFixedUpdate.Clear();
  RunUpdate = true;
  AutoSimulatePhysics = true;
  manualInputUpdate_ = false;
}

void Clock::Update() { Step(engine::Time::DeltaTime(), engine::Time::FixedDeltaTime()); }

void Clock::Step(float frameTime, float fixedStep) {
  if (!RunUpdate) return;
  if (!Ready) {
    // This frame only arms the clock; its time is not added to the balance.
    if (frameTime > 0.0f) Ready = true;
    return;
  }
  if (AutoSimulatePhysics && frameTime > 0.0f) {
    accumulator_ += frameTime;
    // With a step of 0.02, a frame of 0.05 from a zero balance runs three steps and leaves -0.01.
    // The loop ends only if fixedStep is positive.
    while (accumulator_ > 0.0f) {
      accumulator_ -= fixedStep;
      SimulatePhysics(fixedStep);
    }
  }
  OnUpdate.Raise();
}

void Clock::FixedUpdate() {
  // Ready and AutoSimulatePhysics have no say here.
  if (RunUpdate) OnFixedUpdate.Raise();
}

}  // namespace Varnholt::Strideon::Systems
