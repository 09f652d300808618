// The endless generator's cost per level (the level object copied from its held template,
// its course laid from the committed pool or a pool of 64, the pieces' bodies live), one
// piece's copy (its share of a course), and the level objects' work per physics step,
// 100 of a kind, against the same bodies' physics step.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/PhysicsHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/generator/PieceTemplates.h"
#include "game/tasks/generator/TaskGenerator.h"
#include "game/tasks/generator/TaskPiece.h"
#include "game/tasks/objects/ArtificialFriction.h"
#include "game/tasks/objects/AutoFollowPath.h"
#include "game/tasks/objects/AutoMovers.h"
#include "game/tasks/objects/AutoSwing.h"
#include "game/tasks/objects/Conveyor.h"
#include "game/tasks/objects/Fan.h"
#include "game/tasks/objects/ReflectionProbeUpdater.h"
#include "game/tasks/objects/TaskSpiralGravity.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Resources::Tasks::PieceTemplates;
using Varnholt::Strideon::Resources::Tasks::TaskGenerator;
using Varnholt::Strideon::Resources::Tasks::TaskPiece;
using Varnholt::Strideon::Systems::Clock;

void Fresh() {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  TaskManager::ResetForTests();
  PieceTemplates::Clear();
  engine::PhysicsWorld::Get();
}

// The committed endless template under an inactive holder; with `pool64`, its pool is 64
// names served by the committed pieces in turn.
TaskGenerator* HeldTemplate(bool pool64) {
  auto* holder = GameObject::Create("Held");
  holder->SetActive(false);
  const std::string rel = "templates/tasks/EndlessTask.json";
  auto roots = engine::SceneFile::Build(engine::SceneFile::Parse(engine::Assets::ReadText(rel), rel), rel,
                                        holder->GetScene(), &holder->GetTransform());
  auto* g = roots.front()->GetComponent<TaskGenerator>();
  if (pool64) {
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) {
      const std::string& source = g->Pieces[static_cast<std::size_t>(i) % g->Pieces.size()];
      names.push_back("Pool64_" + std::to_string(i));
      PieceTemplates::Register(names.back(), PieceTemplates::Get(source));
    }
    g->Pieces = names;
  }
  return g;
}

// args: level, pool of 64 (1) or the committed pool (0).
void EndlessGenerate(benchmark::State& state) {
  Fresh();
  TaskGenerator* g = HeldTemplate(state.range(1) != 0);
  g->Level = static_cast<int>(state.range(0));
  // The pieces are read once, as the game reads them at its first level.
  engine::DestroyImmediate(engine::Templates::Instantiate(g->GetGameObject()));
  std::size_t pieces = 0;
  for (auto _ : state) {
    GameObject* level = engine::Templates::Instantiate(g->GetGameObject());
    state.PauseTiming();
    pieces = level->GetComponent<TaskGenerator>()->Parent->Children().size();
    engine::DestroyImmediate(level);
    state.ResumeTiming();
  }
  state.counters["pieces"] = static_cast<double>(pieces);
  Fresh();
}
BENCHMARK(EndlessGenerate)
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

// One middle piece's copy (the turntable: bodies, a rotator and a carry).
void EndlessPieceCopy(benchmark::State& state) {
  Fresh();
  TaskPiece* piece = PieceTemplates::Get("Turntable");
  auto* parent = GameObject::Create("Course");
  for (auto _ : state) {
    GameObject* copy =
        engine::Templates::Instantiate(piece->GetGameObject(), Vec3(0, 0, 3), engine::math::kIdentity, &parent->GetTransform());
    state.PauseTiming();
    engine::DestroyImmediate(copy);
    state.ResumeTiming();
  }
  Fresh();
}
BENCHMARK(EndlessPieceCopy)->Unit(benchmark::kMicrosecond);

enum Kind { kFollower, kMover, kRotator, kSwing, kSpiral, kProbe, kBelt, kFan, kCarry, kAll, kKinds };
const char* const kKindNames[] = {"follower", "mover", "rotator", "swing", "spiral",
                                  "probe",    "belt",  "fan",     "carry", "all"};

struct Scene {
  std::vector<Varnholt::Strideon::Snippets::ArtificialFriction*> carries;
  engine::Collision contact;  // four points on a box, for the carries
};

engine::Rigidbody* KinematicBox(GameObject& go) {
  go.AddComponent<engine::BoxCollider>();
  auto* b = go.AddComponent<engine::Rigidbody>();
  b->SetIsKinematic(true);
  return b;
}

// 100 objects of `kind` (of every kind for kAll), spread out so that they do not touch;
// a manager with an active attempt and a ten-part agent inside every fan's area.
Scene Build(int kind) {
  Scene s;
  auto* managerObject = GameObject::Create("TaskManager");
  auto* manager = managerObject->AddComponent<TaskManager>();
  auto* agent = GameObject::Create("Agent")->AddComponent<Varnholt::Strideon::Gameplay::Character>();
  auto* parts = GameObject::Create("Parts")->AddComponent<Varnholt::Strideon::Physics::PuppetBodyParts>();
  agent->BodyParts = parts;
  for (int i = 0; i < 10; ++i) {
    auto* go = GameObject::Create("Part");
    go->SetActive(false);
    go->GetTransform().SetPosition(Vec3(0, 500 + i, 0));
    go->AddComponent<engine::SphereCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* part = go->AddComponent<Varnholt::Strideon::Physics::BodyPart>();
    part->Body = body;
    parts->BodyParts.push_back(part);
    go->SetActive(true);
  }
  parts->CenterOfMass = Vec3(0, 500, 0);
  manager->Agent = agent;
  manager->Activate();
  manager->Time = 3.0f;
  auto wants = [kind](int k) { return kind == kAll || kind == k; };
  for (int i = 0; i < 100; ++i) {
    const Vec3 at(static_cast<float>(i % 10) * 6.0f, 0, static_cast<float>(i / 10) * 6.0f + 20.0f * kind);
    if (wants(kFollower)) {
      auto* go = GameObject::Create("Lift");
      go->SetActive(false);
      go->GetTransform().SetPosition(at);
      auto* f = go->AddComponent<Varnholt::Strideon::Snippets::AutoFollowPath>();
      f->Points = {at, at + Vec3(0, 0, 3), at};
      f->Duration = 10;
      f->Rigidbody = KinematicBox(*go);
      go->SetActive(true);
    }
    if (wants(kMover)) {
      auto* go = GameObject::Create("Drift");
      go->GetTransform().SetPosition(at + Vec3(0, 100, 0));
      auto* m = go->AddComponent<Varnholt::Strideon::Snippets::AutoMove>();
      m->Axis = {0, 0, 0.1f};
      m->Rigidbody = KinematicBox(*go);
    }
    if (wants(kRotator) || wants(kCarry)) {
      auto* go = GameObject::Create("Turntable");
      go->SetActive(false);
      go->GetTransform().SetPosition(at + Vec3(0, 200, 0));
      if (wants(kRotator)) {
        auto* r = go->AddComponent<Varnholt::Strideon::Snippets::AutoRotate>();
        r->Axis = {0, 20, 0};
        r->Rigidbody = KinematicBox(*go);
      }
      if (wants(kCarry)) {
        auto* c = go->AddComponent<Varnholt::Strideon::Snippets::ArtificialFriction>();
        c->EstimateAngularVelocity = true;
        s.carries.push_back(c);
      }
      go->SetActive(true);
    }
    if (wants(kSwing)) {
      auto* go = GameObject::Create("Hammer");
      go->GetTransform().SetPosition(at + Vec3(0, 300, 0));
      auto* w = go->AddComponent<Varnholt::Strideon::Resources::Props::AutoSwing>();
      w->AxisAmplitude = {0, 0, 50};
    }
    if (wants(kSpiral)) GameObject::Create("Spiral")->AddComponent<Varnholt::Strideon::Resources::Tasks::TaskSpiralGravity>();
    if (wants(kProbe)) {
      auto* go = GameObject::Create("Ball");
      go->GetTransform().SetPosition(Vec3(0.1f, 0, 0));
      go->AddComponent<engine::ReflectionProbe>();
      go->AddComponent<Varnholt::Strideon::Snippets::ReflectionProbeUpdater>();
    }
    if (wants(kBelt)) {
      auto* go = GameObject::Create("Belt");
      go->SetActive(false);
      go->GetTransform().SetPosition(at + Vec3(0, 400, 0));
      auto* c = go->AddComponent<Varnholt::Strideon::Snippets::Conveyor>();
      c->Axis = {0, 0, 0.5f};
      c->Rigidbody = KinematicBox(*go);
      auto* r = go->AddComponent<engine::MeshRenderer>();
      c->Renderer = r;
      go->SetActive(true);
    }
    if (wants(kFan)) {
      auto* go = GameObject::Create("Fan");
      go->SetActive(false);
      go->GetTransform().SetPosition(Vec3(0, 500, 0));
      auto* area = go->AddComponent<engine::BoxCollider>();
      area->SetIsTrigger(true);
      area->SetSize(Vec3(30));
      auto* propeller = GameObject::Create("Propeller");
      propeller->GetTransform().SetParent(&go->GetTransform(), false);
      auto* f = go->AddComponent<Varnholt::Strideon::Resources::Props::Fan>();
      f->EffectArea = area;
      f->Propeller = &propeller->GetTransform();
      f->Force = 0.01f;
      go->SetActive(true);
    }
  }
  if (!s.carries.empty()) {
    auto* box = GameObject::Create("Rider");
    box->GetTransform().SetPosition(Vec3(0, 600, 0));
    box->AddComponent<engine::BoxCollider>();
    auto* body = box->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    s.contact.rigidbody = body;
    for (Vec3 p : {Vec3(0.5f, 599.5f, 0.5f), Vec3(-0.5f, 599.5f, 0.5f), Vec3(0.5f, 599.5f, -0.5f), Vec3(-0.5f, 599.5f, -0.5f)}) {
      engine::ContactPoint cp;
      cp.point = p;
      s.contact.contacts.push_back(cp);
    }
  }
  return s;
}

// The level objects' handlers of one physics step and one frame, 100 of a kind (a kind's
// time per object is the figure over 100); the carries handle one four-point report each.
void LevelObjectsStep(benchmark::State& state) {
  Fresh();
  const int kind = static_cast<int>(state.range(0));
  Scene s = Build(kind);
  Clock::SimulatePhysics(0.02f);
  for (auto _ : state) {
    Clock::OnPrePhysics.Raise(0.02f);
    Clock::OnPostPhysics.Raise(0.02f);
    Clock::OnUpdate.Raise();
    for (auto* c : s.carries) c->ApplyFriction(s.contact, false);
  }
  state.SetLabel(kKindNames[kind]);
  Fresh();
}
BENCHMARK(LevelObjectsStep)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

// The physics step of every kind's bodies together (the figure the handlers of "all" are
// weighed against).
void LevelObjectsPhysicsStep(benchmark::State& state) {
  Fresh();
  Scene s = Build(kAll);
  for (auto _ : state) engine::PhysicsHost::Simulate(0.02f);
  Fresh();
}
BENCHMARK(LevelObjectsPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
