#include "game/tasks/authoring/EndlessAuthoring.h"

#include "game/puppet/PlayerRigAuthoring.h"

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Layers.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "engine/particles/ParticleSystem.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/GroundBox.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/generator/TaskGenerator.h"
#include "game/tasks/generator/TaskPiece.h"
#include "game/tasks/objects/ArtificialFriction.h"
#include "game/tasks/objects/AutoFollowPath.h"
#include "game/tasks/objects/AutoMovers.h"
#include "game/tasks/objects/AutoSwing.h"
#include "game/tasks/objects/Conveyor.h"
#include "game/tasks/objects/Fan.h"

namespace Varnholt::Strideon::Authoring {

using engine::GameObject;
using engine::Vec3;
using Resources::Tasks::TaskPiece;

namespace {

// The width of every piece's way, metres: the walk drifts sideways by up to a quarter of
// the way it goes (12.7 m over a 54 m course on an open floor).
constexpr float kWidth = 30.0f;

GameObject* Child(GameObject& parent, const char* name, Vec3 at) {
  auto* go = GameObject::Create(name, parent.GetScene());
  go->GetTransform().SetParent(&parent.GetTransform(), false);
  go->GetTransform().SetLocalPosition(at);
  return go;
}

// A box of `size` centred at `centre` in its parent, drawn with the grid, on `layer`.
GameObject* Box(GameObject& parent, const char* name, Vec3 centre, Vec3 size, int layer = Layers::Ground) {
  return AddGround(parent, name, centre, size, layer);
}

// Ground whose top is at y 0 from z0 to z1 across the way.
GameObject* Ground(GameObject& parent, const char* name, float z0, float z1) {
  return Box(parent, name, {0, -0.5f, 0.5f * (z0 + z1)}, {kWidth, 1, z1 - z0});
}

engine::Rigidbody* Kinematic(GameObject& go) {
  auto* body = go.AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  return body;
}

struct PieceSpec {
  const char* name;
  float difficulty, minLevel;
  Vec3 exit;
  std::function<void(GameObject& root)> build;
};

std::vector<PieceSpec> Specs() {
  return {
      {"Start", 0, 0, {0, 0, 3}, [](GameObject& r) { Ground(r, "Ground", -3, 3); }},
      {"Finish", 0, 0, {0, 0, 4},
       [](GameObject& r) {
         Ground(r, "Ground", 0, 4);
         // The pad across the way: touching it passes.
         Box(r, "FinishPad", {0, 0.025f, 2}, {kWidth, 0.05f, 2}, Layers::Finish);
       }},
      {"Straight", 0.3f, 0, {0, 0, 6}, [](GameObject& r) { Ground(r, "Ground", 0, 6); }},
      {"RampDown", 0.5f, 0, {0, -0.5f, 6},
       [](GameObject& r) {
         // Half a metre down over 6 m (under 5 degrees).
         const float theta = std::atan(0.5f / 6.0f);
         const float length = std::sqrt(36.25f);
         const Vec3 normal{0, std::cos(theta), std::sin(theta)};
         GameObject* ramp = Box(r, "Ramp", Vec3(0, -0.25f, 3) - 0.5f * normal, {kWidth, 1, length});
         ramp->GetTransform().SetLocalEulerAngles({glm::degrees(theta), 0, 0});
       }},
      {"Belt", 0.6f, 1, {0, 0, 8},
       [](GameObject& r) {
         Ground(r, "GroundIn", 0, 1);
         GameObject* belt = Box(r, "Belt", {0, -0.25f, 4}, {kWidth, 0.5f, 6});
         auto* c = belt->AddComponent<Snippets::Conveyor>();
         c->Axis = {0, 0, 0.25f};  // carries along -z: against the way
         c->Rigidbody = Kinematic(*belt);
         c->Renderer = belt->GetComponent<engine::MeshRenderer>();
         Ground(r, "GroundOut", 7, 8);
       }},
      {"Gap", 0.8f, 2, {0, 0, 7},
       [](GameObject& r) {
         // A gap to step over, 0.3 m across; a foot down it meets the disqualification
         // floor before the world floor (whose top is at least 1 m below every exit).
         Ground(r, "GroundIn", 0, 3);
         Ground(r, "GroundOut", 3.3f, 7);
         Box(r, "GapFloor", {0, -0.9f, 3.15f}, {kWidth, 0.2f, 0.3f}, Layers::Disqualification);
       }},
      {"Fan", 1.0f, 3, {0, 0, 8},
       [](GameObject& r) {
         Ground(r, "Ground", 0, 8);
         GameObject* fan = Child(r, "Fan", {0.5f * kWidth + 1.5f, 1, 4});
         fan->GetTransform().SetLocalEulerAngles({0, 270, 0});  // blowing along -x, across the way
         GameObject* housing = Box(*fan, "Housing", {0, 0, 0}, {1.2f, 1.2f, 0.3f});
         (void)housing;
         GameObject* propeller = Child(*fan, "Propeller", {0, 0, 0.25f});
         Box(*propeller, "Blade", {0, 0, 0}, {1.0f, 0.12f, 0.05f});
         GameObject* windObject = Child(*fan, "Wind", {0, 0, 0.3f});
         auto* wind = Course::AddWind(*windObject, kWidth + 3);
         windObject->SetActive(false);
         GameObject* area = Child(r, "EffectArea", {0, 1.5f, 4});
         area->SetLayer(Layers::Trigger);
         auto* box = area->AddComponent<engine::BoxCollider>();
         box->SetIsTrigger(true);
         box->SetSize({kWidth + 3, 3, 4});
         auto* f = fan->AddComponent<Resources::Props::Fan>();
         f->EffectArea = box;
         f->Particles = wind;
         f->Propeller = &propeller->GetTransform();
         f->Force = 0.4f;
       }},
      {"Turntable", 1.2f, 4, {0, 0, 8},
       [](GameObject& r) {
         // A square table turning in the middle of the way, flush with the ground round it.
         Ground(r, "Ground", 0, 8);
         GameObject* table = Box(r, "Turntable", {0, -0.2f, 4}, {6.5f, 0.4f, 6.5f});
         auto* rot = table->AddComponent<Snippets::AutoRotate>();
         rot->Axis = {0, 5, 0};
         rot->Rigidbody = Kinematic(*table);
         table->AddComponent<Snippets::ArtificialFriction>()->EstimateAngularVelocity = true;
       }},
      {"Lift", 1.5f, 6, {0, 0, 10},
       [](GameObject& r) {
         Ground(r, "GroundIn", 0, 2);
         // The pit's floor lies above the world floor (whose top is at least 1 m below
         // every exit), so a fall into the pit ends the attempt.
         Box(r, "PitFloor", {0, -0.9f, 5}, {kWidth, 0.2f, 6}, Layers::Disqualification);
         // A platform 3 m long over the 6 m pit, flush with the ground at either side. It
         // rests 5 s at each landing (time to step on, stop and step off: a walking puppet
         // cannot stop at once) and crosses in 6 s, 0.5 m/s; 22 s a round. Every stretch
         // of the path takes the same time (1 s here), so a rest is a point repeated.
         constexpr float kNear = 3.5f, kFar = 6.5f, kY = -0.15f;
         constexpr int kRest = 5, kCross = 6;
         auto at = [&](int i) { return Vec3(0, kY, kNear + (kFar - kNear) * static_cast<float>(i) / kCross); };
         GameObject* lift = Box(r, "Lift", at(0), {kWidth, 0.3f, 3});
         auto* f = lift->AddComponent<Snippets::AutoFollowPath>();
         f->Space = Snippets::Space::Self;
         f->Points.assign(kRest, at(0));
         for (int i = 0; i <= kCross; ++i) f->Points.push_back(at(i));
         for (int i = 1; i < kRest; ++i) f->Points.push_back(at(kCross));
         for (int i = kCross; i >= 0; --i) f->Points.push_back(at(i));
         f->Duration = static_cast<float>(f->Points.size() - 1);
         f->Loop = true;
         f->Rigidbody = Kinematic(*lift);
         Ground(r, "GroundOut", 8, 10);
       }},
      {"Hammers", 1.5f, 8, {0, 0, 10},
       [](GameObject& r) {
         Ground(r, "Ground", 0, 10);
         // Two rows of pendulums swinging across the way, 55 degrees either side. A row's
         // heads sweep the whole width between them (neighbours swing against each other,
         // so they never meet), and a head blocks any one place twice in its 5.2 s round,
         // each time for under a second: the way through is timed, not found. The heads
         // are no ground: they push the puppet over, and only its fall ends the attempt.
         constexpr float kPivotY = 4.0f, kReach = 3.1f, kSpacing = 6.6f;
         const Vec3 head{0.8f, 1.2f, 0.6f};
         constexpr int kPerRow = 5;
         static const char* const kNames[2][kPerRow] = {{"HammerA0", "HammerA1", "HammerA2", "HammerA3", "HammerA4"},
                                                        {"HammerB0", "HammerB1", "HammerB2", "HammerB3", "HammerB4"}};
         for (int row = 0; row < 2; ++row) {
           for (int k = 0; k < kPerRow; ++k) {
             const float x = (k - kPerRow / 2) * kSpacing;
             GameObject* pivot = Child(r, kNames[row][k], {x, kPivotY, row == 0 ? 3.0f : 7.0f});
             auto* s = pivot->AddComponent<Resources::Props::AutoSwing>();
             s->AxisAmplitude = {0, 0, 55};
             s->Frequency = 1.2f;
             // The second row a quarter round ahead of the first; neighbours opposed.
             s->PhaseOffset = (row == 0 ? 0.0f : 0.5f) + (k % 2 == 0 ? 0.0f : 1.0f);
             s->Space = Snippets::Space::Self;
             Kinematic(*pivot);
             Box(*pivot, "Arm", {0, -0.5f * (kReach - 0.5f * head.y), 0}, {0.12f, kReach - 0.5f * head.y, 0.12f},
                 Layers::Default);
             Box(*pivot, "Head", {0, -kReach, 0}, head, Layers::Default);
           }
         }
       }},
  };
}

std::string Written(GameObject* root) {
  std::string text = ReadableJson(engine::SceneFile::Write({root}));
  return text;
}

GameObject* BuildPiece(engine::Scene* scene, const PieceSpec& spec) {
  auto* root = GameObject::Create(spec.name, scene);
  root->SetConstructing(true);
  spec.build(*root);
  GameObject* exit = Child(*root, "ExitPoint", spec.exit);
  auto* piece = root->AddComponent<TaskPiece>();
  piece->Difficulty = spec.difficulty;
  piece->MinLevel = spec.minLevel;
  piece->ExitPoint = &exit->GetTransform();
  return root;
}

std::vector<std::string> PoolNames() {
  std::vector<std::string> names;
  for (const PieceSpec& s : Specs())
    if (std::string(s.name) != "Start" && std::string(s.name) != "Finish") names.push_back(s.name);
  return names;
}

}  // namespace

void CheckPiece(const std::string& name, const TaskPiece* piece, bool middle) {
  if (!piece) throw engine::Error("piece '" + name + "' has no TaskPiece on its root");
  const engine::Transform* exit = piece->ExitPoint.Get();
  if (!exit) throw engine::Error("piece '" + name + "' has no ExitPoint");
  const engine::Transform& root = piece->GetTransform();
  const Vec3 local = root.InverseTransformPoint(exit->Position());
  const engine::Quat turn = glm::inverse(root.Rotation()) * exit->Rotation();
  if (std::abs(local.x) > 1e-4f || local.z < 0.0f || std::abs(std::abs(turn.w) - 1.0f) > 1e-6f)
    throw engine::Error("piece '" + name + "': its exit must lie straight along +z with no turn");
  if (middle && !(piece->Difficulty > 0.0f) && !(local.z > 0.0f))
    throw engine::Error("piece '" + name + "': a piece of Difficulty 0 must move the exit forward");
}

void CheckPool(const std::vector<std::string>& pool) {
  if (pool.empty()) throw engine::Error("the endless pool has no pieces");
}

std::vector<std::pair<std::string, std::string>> AuthorPieceTemplates() {
  engine::Scene* scratch = engine::SceneManager::CreateScene("PieceAuthoring");
  std::vector<std::pair<std::string, std::string>> out;
  for (const PieceSpec& s : Specs()) {
    GameObject* root = BuildPiece(scratch, s);
    const bool middle = std::string(s.name) != "Start" && std::string(s.name) != "Finish";
    CheckPiece(s.name, root->GetComponent<TaskPiece>(), middle);
    out.emplace_back(s.name, Written(root));
    engine::DestroyImmediate(root);
  }
  engine::SceneManager::UnloadScene(scratch);
  return out;
}

std::string AuthorEndlessTemplate() {
  const std::vector<std::string> pool = PoolNames();
  CheckPool(pool);
  engine::Scene* scratch = engine::SceneManager::CreateScene("EndlessAuthoring");
  auto* root = GameObject::Create(kEndlessTemplate, scratch);
  root->SetConstructing(true);
  auto* task = root->AddComponent<Resources::Tasks::SingleAxisMovementTask>();
  task->TaskCode = "Eval_0000";
  task->TaskFullName = "Level #0";
  task->Axis = Resources::Tasks::Axis::Z;
  task->StartingCoordinate = 0;
  task->TotalReward = 100;
  task->TimeDecay = 1;
  // Round the world floor, from above the course to below its lowest floor.
  task->KillBounds.Center = {0, -10, 0};
  task->KillBounds.Size = {200, 60, 200};
  GameObject* course = Child(*root, "Course", {0, 0, 0});
  // The floor under the whole course, 1 m below its lowest exit: drawn darker than the
  // pieces, as the tasks' catch floors are, so the course stands out above it.
  GameObject* floor = Box(*root, "WorldFloor", {0, -1.5f, 0}, {200, 1, 200});
  floor->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::RenderAssets::GetMaterial(Course::kCatch));
  auto* g = root->AddComponent<Resources::Tasks::TaskGenerator>();
  g->Pieces = pool;
  g->StartingPiece = "Start";
  g->FinishPiece = "Finish";
  g->MaxLength = 50;
  g->Parent = &course->GetTransform();
  g->WorldFloor = &floor->GetTransform();
  g->Task = task;
  std::string text = Written(root);
  engine::DestroyImmediate(root);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

}  // namespace Varnholt::Strideon::Authoring
