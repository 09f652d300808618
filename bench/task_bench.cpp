// The task flow's costs: loading a task of the game's list (the first load of the scene's
// list reads, parses and builds every template; a reload copies the held one), and one
// post-physics step of the manager's timers, the loaded task's scorer and its bounds check.
#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"

namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;

// A manager of the game scene's list, read from the scene's own entry for it.
TaskManager* LoadManager() {
  nlohmann::json doc = {
      {"objects",
       {{{"id", 1},
         {"name", "TaskManager"},
         {"components",
          {{{"type", "TaskManager"},
            {"id", 2},
            {"fields", {{"TasksData", {{{"Template", "T00_Background"}}, {{"Template", "T01_FirstSteps"}}}}}}}}}}}}};
  engine::SceneFile::Build(doc, "bench.json", engine::SceneManager::ActiveScene());
  return TaskManager::Instance();
}

// Reading the list's templates and the first load of task 1.
void TaskLoadFirst(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  for (auto _ : state) {
    TaskManager* tm = LoadManager();
    tm->UnlockAll = true;
    tm->LoadTask(1);
    benchmark::DoNotOptimize(tm->LoadedTask.Get());
    state.PauseTiming();
    engine::Engine::Get().Reset();
    TaskManager::ResetForTests();
    state.ResumeTiming();
  }
}
BENCHMARK(TaskLoadFirst)->Unit(benchmark::kMillisecond);

// A reload from the held template (the old copy destroyed at the frame's end, untimed).
void TaskReload(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  TaskManager* tm = LoadManager();
  tm->UnlockAll = true;
  tm->LoadTask(1);
  for (auto _ : state) {
    tm->ReloadTask();
    state.PauseTiming();
    engine::Engine::Get().RunFrame(0.02f);
    state.ResumeTiming();
  }
  engine::Engine::Get().Reset();
  TaskManager::ResetForTests();
}
BENCHMARK(TaskReload)->Unit(benchmark::kMillisecond);

// One post-physics step of an active attempt: timers, the scorer, the bounds check.
void TaskManagerStep(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  TaskManager* tm = LoadManager();
  auto* agent = engine::GameObject::Create("Agent")->AddComponent<Varnholt::Strideon::Gameplay::Character>();
  auto* parts = engine::GameObject::Create("Parts")->AddComponent<Varnholt::Strideon::Physics::PuppetBodyParts>();
  agent->BodyParts = parts;
  tm->Agent = agent;
  tm->UnlockAll = true;
  tm->LoadTask(1);
  tm->Activate();
  parts->CenterOfMass = {0.5f, 1.0f, 0.5f};
  for (auto _ : state) Varnholt::Strideon::Systems::Clock::OnPostPhysics.Raise(0.02f);
  benchmark::DoNotOptimize(tm->Reward);
  engine::Engine::Get().Reset();
  TaskManager::ResetForTests();
}
BENCHMARK(TaskManagerStep);

}  // namespace
