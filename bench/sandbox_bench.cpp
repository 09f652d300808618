// The sandbox's costs: the drag step (10 touches holding 10 bodies) over a bare world step,
// picking 10 new touches among 200 bodies, the rollback experiment's record, restore and
// steady frame over one bare step (apart, and taken in turns on one world), and a screenshot's main-thread share at 1280x720 on the
// software renderer against a normal frame's render.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"

#include "engine/core/PhysicsHost.h"
#include "engine/input/Input.h"
#include "engine/input/Touchscreen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/sandbox/DragRigidbody.h"
#include "game/sandbox/RollbackTest.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Varnholt::Strideon::Snippets::DragRigidbody;
using Varnholt::Strideon::Systems::Clock;
using Varnholt::Testing::RollbackTest;

constexpr float kStep = 0.02f;

void Fresh() {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  Clock::ResetForTests();
  engine::InputSystem::Get().Reset();
  engine::PhysicsWorld::Get();
  engine::Physics::SetGravity({0, -9.81f, 0});
  engine::Time::SetFixedDeltaTime(kStep);
}

engine::Camera* Eye() {
  auto* eye = engine::GameObject::Create("Camera");
  eye->GetTransform().SetPosition({0, 5, -20});
  return eye->AddComponent<engine::Camera>();
}

engine::Rigidbody* Box(Vec3 at) {
  auto* go = engine::GameObject::Create("Box");
  go->GetTransform().SetPosition(at);
  go->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f));
  auto* b = go->AddComponent<engine::Rigidbody>();
  b->SetUseGravity(false);
  return b;
}

// 200 floating boxes in a 20 x 10 wall in front of the camera.
std::vector<engine::Rigidbody*> Wall() {
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < 200; ++i) bodies.push_back(Box({-9.5f + (i % 20), 0.5f + (i / 20), 0}));
  return bodies;
}

void Touch(engine::Touchscreen& screen, int id, Vec2 at) {
  engine::DeviceState s = engine::InputSystem::Get().CopyQueuedState(screen);
  if (screen.WriteMove(s, id, at) < 0) screen.WriteBegin(s, id, at);
  engine::InputSystem::Get().QueueStateEvent(screen, s);
}

DragRigidbody* Tool(engine::Camera* cam) {
  auto* go = engine::GameObject::Create("Drag");
  go->SetActive(false);
  auto* d = go->AddComponent<DragRigidbody>();
  d->Cam = cam;
  d->Layers = 1;
  go->SetActive(true);
  return d;
}

// The drag step with 10 touches holding 10 bodies of the wall (the world step apart: see
// SandboxBareWorldStep).
void SandboxDragStep10Touches(benchmark::State& state) {
  Fresh();
  engine::Camera* cam = Eye();
  std::vector<engine::Rigidbody*> bodies = Wall();
  auto& screen = engine::InputSystem::Get().AddDevice<engine::Touchscreen>();
  DragRigidbody* drag = Tool(cam);
  for (int i = 0; i < 10; ++i) {
    const Vec3 s = cam->WorldToScreenPoint(bodies[static_cast<size_t>(i * 19)]->Position());
    Touch(screen, i + 1, {s.x, s.y});
  }
  engine::InputSystem::Get().Update();
  drag->PickBodies();
  for (int i = 0; i < 10; ++i) {
    const Vec3 s = cam->WorldToScreenPoint(bodies[static_cast<size_t>(i * 19)]->Position());
    Touch(screen, i + 1, {s.x + 30, s.y});
  }
  engine::InputSystem::Get().Update();
  if (drag->Bodies.Count() != 10) state.SkipWithError("the touches did not hold 10 bodies");
  for (auto _ : state) drag->ApplyDragForces(kStep);
}
BENCHMARK(SandboxDragStep10Touches)->Unit(benchmark::kMicrosecond);

void SandboxBareWorldStep(benchmark::State& state) {
  Fresh();
  Wall();
  for (auto _ : state) engine::PhysicsHost::Simulate(kStep);
}
BENCHMARK(SandboxBareWorldStep)->Unit(benchmark::kMicrosecond);

// Picking 10 new touches among 200 bodies: one pick step that meets them all.
void SandboxPick10Among200(benchmark::State& state) {
  Fresh();
  engine::Camera* cam = Eye();
  std::vector<engine::Rigidbody*> bodies = Wall();
  engine::PhysicsHost::Simulate(kStep);
  auto& screen = engine::InputSystem::Get().AddDevice<engine::Touchscreen>();
  DragRigidbody* drag = Tool(cam);
  int next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    drag->Bodies.Clear();
    drag->Distances.Clear();
    drag->PinPoints.Clear();
    engine::InputSystem::Get().Reset();
    auto& fresh = engine::InputSystem::Get().AddDevice<engine::Touchscreen>();
    for (int i = 0; i < 10; ++i) {
      const Vec3 s = cam->WorldToScreenPoint(bodies[static_cast<size_t>((i * 23 + next) % 200)]->Position());
      Touch(fresh, next++, {s.x, s.y});
    }
    engine::InputSystem::Get().Update();
    state.ResumeTiming();
    drag->PickBodies();
  }
  (void)screen;
}
BENCHMARK(SandboxPick10Among200)->Unit(benchmark::kMicrosecond);

// 16 boxes tumbling down a ramp onto a floor, settled for a second.
RollbackTest* TumblingWorld(int frames) {
  Fresh();
  auto* floor = engine::GameObject::Create("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  auto* ramp = engine::GameObject::Create("Ramp");
  ramp->GetTransform().SetPosition({0, 1.5f, 4});
  ramp->GetTransform().SetRotation(engine::math::FromEuler({-25, 0, 0}));
  ramp->AddComponent<engine::BoxCollider>()->SetSize({5, 0.2f, 6});
  for (int i = 0; i < 16; ++i) {
    engine::Rigidbody* b = Box({-1.5f + (i % 4), 4.2f + 0.6f * (i / 4), 6.0f + 0.3f * (i / 4)});
    b->SetUseGravity(true);
  }
  if (frames < 0) return nullptr;
  Clock::Init();
  auto* go = engine::GameObject::Create("Rollback");
  go->SetActive(false);
  auto* r = go->AddComponent<RollbackTest>();
  r->rollbackFrames = frames;
  go->SetActive(true);
  return r;
}

// Records under four step numbers in turn, each replacing the one filed there before, as a
// steady frame's records do (filed under ever new numbers the history grew by a record per
// iteration: gigabytes, and a figure that rose with them).
void SandboxRollbackRecord16(benchmark::State& state) {
  RollbackTest* r = TumblingWorld(3);
  int frame = 0;
  for (auto _ : state) r->RecordState(1000 + (frame++ & 3), 0.0f);
}
BENCHMARK(SandboxRollbackRecord16)->Unit(benchmark::kMicrosecond);

void SandboxRollbackRestore16(benchmark::State& state) {
  RollbackTest* r = TumblingWorld(3);
  r->RecordState(1, 0.0f);
  const RollbackTest::GameState& s = *r->history.at(1);
  for (auto _ : state) r->RestoreState(s);
}
BENCHMARK(SandboxRollbackRestore16)->Unit(benchmark::kMicrosecond);

// A steady frame with N = 3 (one fixed step of time: three re-simulated steps and records),
// against one bare step of the same world.
void SandboxRollbackSteadyFrame(benchmark::State& state) {
  RollbackTest* r = TumblingWorld(3);
  for (int i = 0; i < 50; ++i) {
    engine::Time::BeginFrame(kStep);
    r->ClockUpdate();
  }
  for (auto _ : state) {
    engine::Time::BeginFrame(kStep);
    r->ClockUpdate();
  }
}
BENCHMARK(SandboxRollbackSteadyFrame)->Unit(benchmark::kMicrosecond);

void SandboxRollbackBareStep(benchmark::State& state) {
  TumblingWorld(-1);
  for (int i = 0; i < 50; ++i) Clock::SimulatePhysics(kStep);
  for (auto _ : state) Clock::SimulatePhysics(kStep);
}
BENCHMARK(SandboxRollbackBareStep)->Unit(benchmark::kMicrosecond);

// The two above, taken in turns on one world: each iteration times a steady N = 3 frame, then
// one bare step of the world as that frame left it (the next frame's restore takes it back),
// so that the machine's load weighs on both alike. Counters: frame_us, bare_us and their ratio.
void SandboxRollbackFrameOverBareStep(benchmark::State& state) {
  using Clk = std::chrono::steady_clock;
  RollbackTest* r = TumblingWorld(3);
  for (int i = 0; i < 50; ++i) {
    engine::Time::BeginFrame(kStep);
    r->ClockUpdate();
  }
  Clk::duration frame{}, bare{};
  for (auto _ : state) {
    engine::Time::BeginFrame(kStep);
    const Clk::time_point a = Clk::now();
    r->ClockUpdate();
    const Clk::time_point b = Clk::now();
    Clock::SimulatePhysics(kStep);
    frame += b - a;
    bare += Clk::now() - b;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frame).count() / n;
  state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(frame) / std::chrono::duration<double>(bare);
}
BENCHMARK(SandboxRollbackFrameOverBareStep)->Unit(benchmark::kMicrosecond);

// At 1280 x 720 on the software renderer: a normal frame's render (arg 0), and the
// screenshot's main-thread share, the scene drawn again at the scale and read back
// (args 1 and 2). The PNG encoding runs on the writer thread: SandboxScreenshotEncode.
engine::Image lastCapture;
bool OpenWindow(benchmark::State& state) {
  if (!bench::OpenBenchWindow(state)) return false;
  engine::RenderSystem::Install();
  return true;
}

void SandboxScreenshot(benchmark::State& state) {
  Fresh();
  engine::Engine::Get().SetHeadless(false);
  if (!OpenWindow(state)) return;
  engine::Camera* cam = Eye();
  cam->GetTransform().SetPosition({0, 5, -14});
  for (int i = 0; i < 60; ++i) {
    auto* go = engine::GameObject::Create("Box");
    go->GetTransform().SetPosition({-7.0f + (i % 15), 0.5f + (i / 15), 0});
    go->AddComponent<engine::MeshRenderer>()->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  }
  const int scale = static_cast<int>(state.range(0));
  for (int warm = 0; warm < 3; ++warm) engine::RenderSystem::Instance().Render();
  for (auto _ : state) {
    if (scale == 0) {
      engine::RenderSystem::Instance().Render();
      if (auto* gl = dynamic_cast<engine::GlRenderer*>(&engine::Graphics::Renderer())) gl->Finish();
    } else {
      lastCapture = engine::RenderSystem::CaptureAtScale(scale);
    }
  }
  engine::Graphics::Reset();
}
BENCHMARK(SandboxScreenshot)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void SandboxScreenshotEncode(benchmark::State& state) {
  engine::Image image(1280 * static_cast<int>(state.range(0)), 720 * static_cast<int>(state.range(0)), {90, 120, 160, 255});
  for (int y = 0; y < image.Height(); y += 7)
    for (int x = 0; x < image.Width(); ++x) image.At(x, y) = {200, 80, 40, 255};
  for (auto _ : state) benchmark::DoNotOptimize(image.EncodePng().size());
}
BENCHMARK(SandboxScreenshotEncode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
