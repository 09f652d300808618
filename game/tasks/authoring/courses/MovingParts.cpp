#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Layers.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"
#include "game/tasks/objects/ArtificialFriction.h"
#include "game/tasks/objects/AutoFollowPath.h"
#include "game/tasks/objects/AutoMovers.h"
#include "game/tasks/objects/AutoSmoothDisappear.h"
#include "game/tasks/objects/AutoSwing.h"
#include "game/tasks/objects/Conveyor.h"
#include "game/tasks/objects/Fan.h"
#include "game/tasks/objects/ReflectionProbeUpdater.h"

namespace Varnholt::Strideon::Authoring::Courses {

using engine::GameObject;
using engine::Vec3;

namespace {

engine::Rigidbody* Kinematic(GameObject& go) {
  auto* body = go.AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  return body;
}

}  // namespace

// Walk 8 m down a lane among the level's moving parts, each beside the way: a start gate
// that shrinks away 3 s after the load, a drifting raft, a turntable, a belt, a lift over a
// pit, a swinging hammer, a fan blowing softly across the lane and a chrome ball rolling
// along a path, reflecting what it passes.
Task* MovingParts(engine::Scene* scene, GameObject& root) {
  auto* t = root.AddComponent<Resources::Tasks::SingleAxisMovementTask>();
  t->TaskCode = "T09_MovingParts";
  t->TaskFullName = "Walk 8 m past the moving parts";
  t->Axis = Resources::Tasks::Axis::Z;
  t->StartingCoordinate = 0;
  t->TargetCoordinate = 8;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddCourse(scene, root, *t, {-12, 12, -3, 14});

  // The gate: a bar across the way ahead of the start, gone before the first steps reach it.
  auto* gate = Course::Block(scene, root, "StartGate", {0, 1.2f, 1.2f}, {3, 0.2f, 0.2f}, Course::kStrip, 0, false);
  auto* fade = gate->AddComponent<Snippets::AutoSmoothDisappear>();
  fade->Lifetime = 3;
  fade->FadeDuration = 0.5f;

  // A raft drifting away to the left, slowly.
  auto* raft = Course::Ground(scene, root, "Raft", {-6, 0.1f, 2}, {2, 0.2f, 2});
  auto* drift = raft->AddComponent<Snippets::AutoMove>();
  drift->Axis = {-0.05f, 0, 0};
  drift->Rigidbody = Kinematic(*raft);

  // A turntable to the right.
  auto* table = Course::Ground(scene, root, "Turntable", {6, 0.1f, 3}, {3, 0.2f, 3});
  auto* turn = table->AddComponent<Snippets::AutoRotate>();
  turn->Axis = {0, 20, 0};
  turn->Rigidbody = Kinematic(*table);
  table->AddComponent<Snippets::ArtificialFriction>()->EstimateAngularVelocity = true;

  // A belt to the left, running toward the start.
  auto* belt = Course::Ground(scene, root, "Belt", {-6, 0.1f, 8}, {2, 0.2f, 6});
  auto* conveyor = belt->AddComponent<Snippets::Conveyor>();
  conveyor->Axis = {0, 0, 0.5f};
  conveyor->Rigidbody = Kinematic(*belt);
  conveyor->Renderer = belt->GetComponent<engine::MeshRenderer>();

  // A lift crossing a pit to the right: the pit's floor lies low on the catch floor.
  auto* lift = Course::Ground(scene, root, "Lift", {6, 0.1f, 8}, {2, 0.2f, 2});
  auto* follow = lift->AddComponent<Snippets::AutoFollowPath>();
  follow->Space = Snippets::Space::Self;
  follow->Points = {{6, 0.1f, 8}, {9, 0.1f, 8}, {6, 0.1f, 8}};
  follow->Duration = 6;
  follow->Rigidbody = Kinematic(*lift);

  // A hammer swinging across a side lane, far to the right.
  auto* pivot = Course::Empty(scene, root, "Hammer", {10, 3, 12});
  auto* swing = pivot->AddComponent<Resources::Props::AutoSwing>();
  swing->AxisAmplitude = {0, 0, 50};
  swing->Frequency = 1.5f;
  swing->Space = Snippets::Space::Self;
  Kinematic(*pivot);
  Course::Block(scene, *pivot, "Arm", {0, -1.3f, 0}, {0.12f, 2.6f, 0.12f}, Course::kPost);
  Course::Block(scene, *pivot, "Head", {0, -2.6f, 0}, {0.8f, 0.5f, 0.5f}, Course::kBumper);

  // A fan at the lane's right edge, blowing gently across it.
  auto* fan = Course::Empty(scene, root, "Fan", {3.5f, 1, 5});
  fan->GetTransform().SetLocalEulerAngles({0, 270, 0});
  Course::Block(scene, *fan, "Housing", {0, 0, 0}, {1, 1, 0.3f}, Course::kPost, 0, false);
  auto* propeller = Course::Empty(scene, *fan, "Propeller", {0, 0, 0.2f});
  Course::Block(scene, *propeller, "Blade", {0, 0, 0}, {0.9f, 0.1f, 0.04f}, Course::kScenery, 0, false);
  auto* windObject = Course::Empty(scene, *fan, "Wind", {0, 0, 0.3f});
  auto* wind = Course::AddWind(*windObject, 8);
  windObject->SetActive(false);
  auto* area = Course::Empty(scene, root, "WindArea", {0, 1.5f, 5});
  area->SetLayer(Layers::Trigger);
  auto* box = area->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({6, 3, 2});
  auto* f = fan->AddComponent<Resources::Props::Fan>();
  f->EffectArea = box;
  f->Particles = wind;
  f->Propeller = &propeller->GetTransform();
  f->Force = 0.3f;

  // A chrome ball rolling to and fro on the left, its probe following it.
  auto* ball = Course::Block(scene, root, "ChromeBall", {-3, 0.5f, 4}, {1, 1, 1}, Course::kScenery, 0, false);
  if (auto* r = ball->GetComponent<engine::MeshRenderer>()) {
    r->SetMesh(engine::RenderAssets::GetMesh("Sphere"));
    r->SetSharedMaterial(engine::RenderAssets::GetMaterial("materials/tasks/Chrome.json"));
  }
  ball->AddComponent<engine::ReflectionProbe>()->Size = Vec3(4);
  ball->AddComponent<Snippets::ReflectionProbeUpdater>();
  auto* roll = ball->AddComponent<Snippets::AutoFollowPath>();
  roll->Points = {{-3, 0.5f, 4}, {-3, 0.5f, 10}, {-3, 0.5f, 4}};
  roll->Duration = 8;
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
