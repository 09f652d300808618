// The task flow's costs on the game scene with its puppet, per task of the list (the
// argument is the list position):
//
// TaskLoad: the first load of a task from its file: the template read, parsed and built
// under the manager's inactive holder (as the scene's list reads it), copied under the
// task parent with its colliders' physics bodies, and the puppet reset to its start pose
// (every part's body put back). TaskReload: a reload from the held template (the copy,
// its bodies and the reset; the old copy's end-of-frame destruction untimed).
// TaskManagerStep: one post-physics step of an active attempt: the manager's timers, the
// task kind's scorer and the kill-box check (the puppet's own post-physics work left out:
// its centre of mass is set once); compare it with PuppetGameStep.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/ScoredTask.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/DeviceInput.h"

namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;

constexpr int kTasks = 8;  // the list's positions 1..8

// The game scene, woken, with its own manager taken out: the benchmarks read the one entry
// they time into a manager of their own, bound to the scene's puppet and task parent.
struct GameScene {
  std::string templateName;
  engine::Ref<Varnholt::Strideon::Gameplay::Character> agent;
  engine::Ref<engine::Transform> parent;
  bool ok = false;

  explicit GameScene(int position) {
    engine::Engine::Get().Reset();
    engine::Engine::Get().SetHeadless(true);
    engine::SceneManager::LoadScene("Game");
    Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager::Instance()->EnterSimulation();
    for (int i = 0; i < 5; ++i) engine::Engine::Get().RunFrame(0.02f);  // the set-up wakes the scene
    TaskManager* game = TaskManager::Instance();
    if (!game || position >= static_cast<int>(game->TasksData.size())) return;
    templateName = game->TasksData[position].Template;
    agent = game->Agent;
    parent = game->TasksParent;
    engine::DestroyImmediate(&game->GetGameObject());
    keyboard = &engine::InputSystem::Get().AddDevice<engine::Keyboard>();
    ok = agent.Get() && parent.Get();
  }
  // A tap of a foot key, as the player's first input after a load: it takes up the start
  // trigger the load's reset armed (unused armings would pile up, one more per reset).
  void FirstInput() {
    for (float v : {1.0f, 0.0f}) {
      engine::test::QueueControl(*keyboard, "w", v);
      engine::InputSystem::Get().Update();
    }
  }
  engine::Keyboard* keyboard = nullptr;
  ~GameScene() {
    engine::InputSystem::Get().Reset();
    engine::Engine::Get().Reset();
    TaskManager::ResetForTests();
  }
  // A manager whose list holds this entry alone, its template read from its file.
  TaskManager* ReadList() const {
    nlohmann::json doc = {
        {"objects",
         {{{"id", 1},
           {"name", "TaskManager"},
           {"components",
            {{{"type", "TaskManager"}, {"id", 2}, {"fields", {{"TasksData", {{{"Template", templateName}}}}}}}}}}}}};
    engine::SceneFile::Build(doc, "bench.json", engine::SceneManager::ActiveScene());
    TaskManager* tm = TaskManager::Instance();
    tm->Agent = agent.Get();
    tm->TasksParent = parent.Get();
    tm->UnlockAll = true;
    return tm;
  }
};

void TaskLoad(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok) {
    state.SkipWithError("the game scene has no such task");
    return;
  }
  state.SetLabel(scene.templateName);
  for (auto _ : state) {
    TaskManager* tm = scene.ReadList();
    tm->LoadTask(1);  // a one-entry list: its only entry
    benchmark::DoNotOptimize(tm->LoadedTask.Get());
    state.PauseTiming();
    engine::DestroyImmediate(&tm->LoadedTask.Get()->GetGameObject());
    engine::DestroyImmediate(&tm->GetGameObject());
    scene.FirstInput();
    state.ResumeTiming();
  }
}
BENCHMARK(TaskLoad)->DenseRange(1, kTasks)->Unit(benchmark::kMillisecond);

void TaskReload(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok) {
    state.SkipWithError("the game scene has no such task");
    return;
  }
  state.SetLabel(scene.templateName);
  TaskManager* tm = scene.ReadList();
  tm->LoadTask(1);
  scene.FirstInput();
  for (auto _ : state) {
    tm->ReloadTask();
    state.PauseTiming();
    engine::Engine::Get().RunFrame(0.02f);  // the old copy goes at the frame's end
    scene.FirstInput();
    state.ResumeTiming();
  }
}
BENCHMARK(TaskReload)->DenseRange(1, kTasks)->Unit(benchmark::kMillisecond);

void TaskManagerStep(benchmark::State& state) {
  GameScene scene(static_cast<int>(state.range(0)));
  if (!scene.ok) {
    state.SkipWithError("the game scene has no such task");
    return;
  }
  state.SetLabel(scene.templateName);
  TaskManager* tm = scene.ReadList();
  // A stand-in agent whose centre of mass stays put, half way along: the puppet's own
  // post-physics update is not part of this figure.
  auto* agent = engine::GameObject::Create("Agent")->AddComponent<Varnholt::Strideon::Gameplay::Character>();
  auto* parts = engine::GameObject::Create("Parts")->AddComponent<Varnholt::Strideon::Physics::PuppetBodyParts>();
  agent->BodyParts = parts;
  tm->Agent = agent;
  tm->LoadTask(1);
  tm->Activate();
  parts->CenterOfMass = {0.5f, 1.0f, 2.5f};
  auto* scorer = dynamic_cast<Varnholt::Strideon::Resources::Tasks::ScoredTask*>(tm->LoadedTask.Get());
  if (!scorer) {
    state.SkipWithError("the task does not score");
    return;
  }
  for (auto _ : state) {
    tm->AdvanceTimers(0.02f);  // the timers and the kill-box check
    scorer->ScoreProgress(0.02f);
  }
  benchmark::DoNotOptimize(tm->Reward);
  if (!tm->Active()) state.SkipWithError("the attempt ended during the run");
}
BENCHMARK(TaskManagerStep)->DenseRange(1, kTasks);

}  // namespace
