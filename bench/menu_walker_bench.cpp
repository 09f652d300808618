// The Menu scene's puppet standing (walk offset 0), per 0.02 s physics step: the walker's
// pre-physics step with the world step (MenuWalkerStep) beside the same scene with the
// walker's handler taken off and the joints holding their last targets
// (MenuWalkerBarePhysics). Both put the puppet back into one standing snapshot every 100
// steps, outside the timing, so both measure a standing puppet.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPartState.h"
#include "game/puppet/Character.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"

namespace {

using Varnholt::Strideon::Gameplay::BodyPartState;
using Varnholt::Strideon::Gameplay::MenuAgentLocomotion;
using Varnholt::Strideon::Systems::Clock;

constexpr float kStep = 0.02f;

struct StandingMenu {
  MenuAgentLocomotion* walker = nullptr;
  std::vector<BodyPartState> snapshot;

  StandingMenu() {
    auto& eng = engine::Engine::Get();
    eng.Reset();
    eng.SetHeadless(true);
    Clock::ResetForTests();
    engine::Time::SetManualRealtime(true);
    engine::SceneManager::LoadScene("Menu");
    for (int i = 0; i < 10 && !walker; ++i) {
      engine::Time::AdvanceManualRealtime(1.0 / 60.0);
      eng.RunFrame(1.0f / 60.0f);
      auto found = engine::FindObjectsOfType<MenuAgentLocomotion>(true);
      if (!found.empty() && found[0]->IsActiveAndEnabled()) walker = found[0];
    }
    walker->WalkVector = {0, 0};
    for (int i = 0; i < 100; ++i) Clock::SimulatePhysics(kStep);  // settle
    for (auto& part : walker->Character->BodyParts->BodyParts) snapshot.push_back(BodyPartState::Of(*part));
  }
  ~StandingMenu() {
    engine::Engine::Get().Reset();
    Clock::ResetForTests();
    engine::Time::SetManualRealtime(false);
  }
  void Restore() {
    for (const BodyPartState& s : snapshot) {
      engine::Rigidbody* rb = s.Part->Body.Get();
      rb->SetPosition(s.Position);
      rb->SetRotation(s.Rotation);
      rb->SetVelocity(s.Velocity);
      rb->SetAngularVelocity(s.AngularVelocity);
    }
  }
  void Run(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
      Clock::SimulatePhysics(kStep);
      if (++n % 100 == 0) {
        state.PauseTiming();
        Restore();
        state.ResumeTiming();
      }
    }
  }
};

void MenuWalkerStep(benchmark::State& state) {
  StandingMenu menu;
  menu.Run(state);
}
BENCHMARK(MenuWalkerStep)->Unit(benchmark::kMicrosecond);

void MenuWalkerBarePhysics(benchmark::State& state) {
  StandingMenu menu;
  Clock::OnPrePhysics.Remove(menu.walker, &MenuAgentLocomotion::PrePhysicsStep);
  menu.Run(state);
}
BENCHMARK(MenuWalkerBarePhysics)->Unit(benchmark::kMicrosecond);

}  // namespace
