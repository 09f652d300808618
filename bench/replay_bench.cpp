// Replays of the 16-part puppet at the 50 Hz physics step.
//
// ReplayBytesPerMinute/k: the file size of one minute recorded at SkipFrames k (one frame
// every k + 1 steps); counter MB_per_minute. The poses are full-precision floats (world
// positions within a course, rotations in [0, 360)), as physics gives them.
// ReplaySaveLoad60s/save: a 60 s replay at the scene's SkipFrames encoded (direct JSON
// writer, keyed transform, UTF-16LE) into a new byte buffer and written to a new file
// without fsync, as the save worker does; /load: that file read, decoded and parsed into
// a Replay. Both warm up first and then time a fixed number of iterations in each of
// several repetitions: read the medians.
// GhostStep: one PlaybackStep of a looping 16-part ghost: the frame position, the
// visibility check and 16 kinematic moves with their blends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "engine/io/AtomicFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/core/Layers.h"
#include "game/modes/ReplayFile.h"
#include "game/modes/ReplayManager.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"

namespace {

using namespace Varnholt::Strideon::Gameplay::Managers;

constexpr int kParts = 16;
constexpr int kStepsPerMinute = 60 * 50;

Replay Minute(int skipFrames, uint32_t seed = 3) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-3.0f, 3.0f), y(0.0f, 2.0f), z(-2.0f, 40.0f), angle(0.0f, 360.0f);
  Replay r;
  r.Task = "T04_ThreeFlags";
  r.Score = 87.25f;
  r.Time = 16.2f;
  r.Owner = "0123456789abcdef";
  const int frames = kStepsPerMinute / (skipFrames + 1);
  r.Frames.resize(static_cast<std::size_t>(frames));
  for (ReplayFrame& f : r.Frames) {
    ActorState& s = f.ActorStates.emplace_back();
    for (int j = 0; j < kParts; ++j) s.Limbs.push_back({{x(rng), y(rng), z(rng)}, {angle(rng), angle(rng), angle(rng)}});
  }
  return r;
}

void BM_ReplayBytesPerMinute(benchmark::State& state) {
  const Replay r = Minute(static_cast<int>(state.range(0)));
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    EncodeReplay(r, "AB12CD34", bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["MB_per_minute"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReplayBytesPerMinute)->Arg(0)->Arg(1)->Arg(ReplayManager::kSceneSkipFrames)->Arg(4)->Unit(benchmark::kMillisecond);

std::string BenchFile() {
  return (std::filesystem::temp_directory_path() / ("strideon-bench-replay-" + std::to_string(::getpid()))).string();
}

// Steady figures on a shared machine: the same work in every repetition, the median read.
void Steady(benchmark::internal::Benchmark* b) {
  b->Iterations(100)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}
constexpr int kWarmUp = 10;  // untimed iterations before each repetition's timed ones

void BM_ReplaySaveLoad60s_Save(benchmark::State& state) {
  const Replay r = Minute(ReplayManager::kSceneSkipFrames);
  const std::string path = BenchFile();
  std::size_t size = 0;
  auto save = [&] {
    std::vector<uint8_t> bytes;
    EncodeReplay(r, "AB12CD34", bytes);
    // A new file each time, as the game's atomic write makes one: rewriting the last
    // iteration's file in place would also time ext4 flushing it on the truncation.
    std::remove(path.c_str());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    size = bytes.size();
  };
  for (int i = 0; i < kWarmUp; ++i) save();
  for (auto _ : state) save();
  state.counters["MB"] = static_cast<double>(size) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReplaySaveLoad60s_Save)->Name("ReplaySaveLoad60s/save")->Apply(Steady);

void BM_ReplaySaveLoad60s_Load(benchmark::State& state) {
  const Replay r = Minute(ReplayManager::kSceneSkipFrames);
  const std::string path = BenchFile();
  {
    std::vector<uint8_t> bytes;
    EncodeReplay(r, "AB12CD34", bytes);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  auto load = [&] {
    std::vector<uint8_t> bytes;
    ReadReplayFile(path, bytes);
    auto back = DecodeReplay(bytes.data(), bytes.size(), "AB12CD34");
    if (!back || back->Frames.size() != r.Frames.size()) state.SkipWithError("the replay did not read back");
    benchmark::DoNotOptimize(back);
  };
  for (int i = 0; i < kWarmUp; ++i) load();
  for (auto _ : state) load();
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReplaySaveLoad60s_Load)->Name("ReplaySaveLoad60s/load")->Apply(Steady);

void BM_GhostStep(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  engine::PhysicsWorld::Get();
  auto* holder = engine::GameObject::Create("Held");
  holder->SetActive(false);
  auto* taskObject = engine::GameObject::Create("T04_ThreeFlags");
  taskObject->GetTransform().SetParent(&holder->GetTransform(), false);
  auto* task = taskObject->AddComponent<Varnholt::Strideon::Resources::Tasks::Task>();
  task->TaskCode = "T04_ThreeFlags";
  auto* tm = engine::GameObject::Create("TaskManager")->AddComponent<TaskManager>();
  tm->TasksParent = &engine::GameObject::Create("TasksParent")->GetTransform();
  tm->TasksData.resize(2);
  tm->TasksData[1].Task = task;
  tm->UnlockAll = true;
  tm->LoadTask(1);

  auto* root = engine::GameObject::Create("Ghost");
  auto* ghost = root->AddComponent<Varnholt::Strideon::Gameplay::Character>();
  auto* set = root->AddComponent<Varnholt::Strideon::Physics::PuppetBodyParts>();
  set->SetEnabled(false);
  for (int i = 0; i < kParts; ++i) {
    auto* go = engine::GameObject::Create("Part" + std::to_string(i));
    go->SetActive(false);
    go->SetLayer(Varnholt::Strideon::Layers::Ghost);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    go->AddComponent<engine::BoxCollider>();
    auto* part = go->AddComponent<Varnholt::Strideon::Physics::BodyPart>();
    part->Body = body;
    set->BodyParts.push_back(part);
    go->SetActive(true);
  }
  set->SetEnabled(true);
  ghost->BodyParts = set;

  auto* replays = engine::GameObject::Create("Replays")->AddComponent<ReplayManager>();
  replays->ReplayActors = {ghost};
  replays->LoopReplay = true;
  replays->SkipFrames = ReplayManager::kSceneSkipFrames;
  auto r = std::make_shared<Replay>(Minute(ReplayManager::kSceneSkipFrames));
  r->Task = "T04_ThreeFlags";
  replays->SetPlaybackReplay(r);
  replays->Play = true;
  for (auto _ : state) replays->PlaybackStep(0.02f);
  if (replays->CurrentFrame < 0) state.SkipWithError("no frame");
  replays->Play = false;
  engine::Engine::Get().Reset();
  TaskManager::ResetForTests();
}
BENCHMARK(BM_GhostStep)->Unit(benchmark::kMicrosecond);

}  // namespace
