#include "engine/runtime/Engine.h"

#include <chrono>
#include <thread>

#include "engine/core/PhysicsHost.h"
#include "engine/core/ScratchVectors.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Cursor.h"
#include "engine/render/Graphics.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/time/Time.h"

namespace engine {

Engine& Engine::Get() {
  static Engine e;
  return e;
}

void Engine::RunFrame(std::optional<float> dt) {
  const auto workStart = std::chrono::steady_clock::now();
  double now = Time::RealtimeSinceStartup();
  float frameDt;
  if (dt) {
    frameDt = *dt;
  } else {
    frameDt = lastFrameEnd_ < 0 ? 0.0f : static_cast<float>(now - lastFrameEnd_);
  }
  Time::BeginFrame(frameDt);

  // A copy: systems may add or remove systems while the frame runs.
  static ScratchVectors<ISystem*> pool;
  ScratchVectors<ISystem*>::Loan loan(pool);
  std::vector<ISystem*>& systems = *loan;
  systems.assign(Runtime::Systems().begin(), Runtime::Systems().end());
  for (auto* s : systems) s->BeginFrame();
  SceneManager::PumpAsyncLoads();
  SceneRuntime::RunStarts();

  // The engine's own fixed-rate ticks.
  fixedAccumulator_ += Time::DeltaTime();
  float fixed = Time::FixedDeltaTime();
  int ticks = 0;
  while (fixedAccumulator_ >= fixed && ticks < 1000) {
    fixedAccumulator_ -= fixed;
    ++ticks;
    SceneRuntime::RunFixedUpdates();
    if (PhysicsHost::AutoSimulation()) PhysicsHost::Simulate(fixed);
  }

  SceneRuntime::RunUpdates();
  SceneRuntime::RunLateUpdates();
  // After the physics steps of the frame (the engine's and the game clock's, which
  // runs in an update hook); the jobs overlap the routines.
  ParticleSystem::UpdateAll(Time::DeltaTime());
  RoutineScheduler::RunFramePhase();
  ParticleSystem::CompleteAll();
  for (auto* s : systems) s->Render();
  RoutineScheduler::RunEndOfFramePhase();
  SceneRuntime::FlushDestroys();
  for (auto* s : systems) s->EndFrame();
  // The CPU's share of the frame, by the wall clock whatever the game's clock says.
  Graphics::ReportCpuFrameTime(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart).count());

  if (!dt) {
    int fps = Time::TargetFrameRate();
    if (fps > 0 && !Runtime::Headless()) {
      double target = now + 1.0 / fps;
      double left = target - Time::RealtimeSinceStartup();
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    lastFrameEnd_ = now;
  }
}

void Engine::Run(const std::function<bool()>& until) {
  while (!Runtime::QuitRequested() && !(until && until())) RunFrame();
}

void Engine::Reset() {
  ParticleSystem::CompleteAll();
  RoutineScheduler::Clear();
  SceneManager::DestroyAll();
  SceneRuntime::Clear();
  RoutineScheduler::Clear();
  Runtime::ShutdownSystems();
  PhysicsHost::SetWorld(nullptr);
  PhysicsHost::SetAutoSimulation(true);
  Time::Reset();
  Cursor::Reset();
  Runtime::ClearQuit();
  fixedAccumulator_ = 0;
  lastFrameEnd_ = -1;
}

}  // namespace engine
