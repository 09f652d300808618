/*
 * Builds the floors, markers and guides of a task course as child objects and fills in the task
 * settings that go with them. Most pieces pass through Empty, which names and parents an object,
 * and then Block, which gives it size, layer, mesh and an optional collider. AddCourse combines
 * the floor, catch floor, kill box and posts from one Area, so they stay aligned. AddWaypoints
 * also hands the objects it creates to the task, as its waypoint list, flag and arrow.
 */
#include "game/tasks/authoring/CourseKit.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/Layers.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskGravityModifier.h"
#include "game/tasks/WaypointTask.h"
#include "game/tasks/authoring/TaskAuthoring.h"

namespace Varnholt::Strideon::Authoring::Course {

using engine::Vec3;

namespace {

engine::MeshRenderer* Draw(engine::GameObject& go, const char* mesh, const char* material) {
  auto* r = go.AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::RenderAssets::GetMesh(mesh));
  r->SetSharedMaterial(engine::RenderAssets::GetMaterial(material));
  return r;
}

}  // namespace

engine::GameObject* Empty(engine::Scene* scene, engine::GameObject& parent, const std::string& name, Vec3 at) {
  auto* go = engine::GameObject::Create(name, scene);
  go->GetTransform().SetParent(&parent.GetTransform(), false);
  // Set after parenting, so `at` is read in the parent's frame.
  go->GetTransform().SetLocalPosition(at);
  return go;
}

engine::GameObject* Block(engine::Scene* scene, engine::GameObject& parent, const std::string& name, Vec3 centre,
                          Vec3 size, const char* material, int layer, bool collider) {
  engine::GameObject* go = Empty(scene, parent, name, centre);
  // The size is the object's scale, which children would inherit; composite props such as Flag and
  // Arrow therefore hang their blocks under an unscaled Empty.
  go->GetTransform().SetLocalScale(size);
  go->SetLayer(layer);
  if (collider) go->AddComponent<engine::BoxCollider>();
  Draw(*go, "Cube", material);
  return go;
}

engine::GameObject* Ground(engine::Scene* scene, engine::GameObject& parent, const std::string& name, Vec3 centre,
                           Vec3 size, const char* material) {
  // Relies on Block's default of adding a collider; without one the friction call below would have
  // nothing to act on.
  engine::GameObject* go = Block(scene, parent, name, centre, size, material, Layers::Ground);
  // Soles and floors share one friction: the walk is tuned to it.
  go->GetComponent<engine::BoxCollider>()->SetFriction(Gameplay::LocomotionTuning{}.friction);
  return go;
}

// The margin widens x and z only; the height is exactly top - bottom. For a floor 10 m wide with
// bottom -1.5 and top 20, the box is 14 m wide and 21.5 m high, centred at y = 9.25.
void SetKillBounds(Resources::Tasks::Task& task, Area area, float bottom, float top) {
  constexpr float kMargin = 2.0f;
  task.KillBounds.Center = area.Centre((bottom + top) * 0.5f);
  task.KillBounds.Size = area.Size(top - bottom) + Vec3(2 * kMargin, 0, 2 * kMargin);
}

void AddCatchFloor(engine::Scene* scene, engine::GameObject& root, Area area) {
  const Area wide{area.x0 - kCatchMargin, area.x1 + kCatchMargin, area.z0 - kCatchMargin, area.z1 + kCatchMargin};
  // The slab is 1 m thick, so centring it half a metre below -kCatchDepth puts its top at y = -12.
  // A 10 by 30 m area gets a 50 by 70 m catch floor.
  Ground(scene, root, "CatchFloor", wide.Centre(-kCatchDepth - 0.5f), wide.Size(1), kCatch);
}

// Spacing must be above zero, since it is a divisor here; AddCourse skips the call otherwise. It
// sets the number of intervals, and the posts are then spread evenly between the insets, so the
// real gap differs a little from it.
void AddEdgePosts(engine::Scene* scene, engine::GameObject& root, Area area, float spacing) {
  auto* posts = Empty(scene, root, "Posts", {0, 0, 0});
  const Vec3 size{0.2f, 0.8f, 0.2f};
  const float inset = 0.25f;
  auto post = [&](float x, float z) { Block(scene, *posts, "Post", {x, size.y * 0.5f, z}, size, kPost); };
  // At least one interval, so the division in the loop is never by zero and both ends get a post.
  // A 30 m side at spacing 4 gives 7 intervals: 8 posts, (30 - 0.5) / 7 = 4.21 m apart.
  const int alongZ = std::max(1, static_cast<int>(std::floor((area.z1 - area.z0) / spacing)));
  for (int i = 0; i <= alongZ; ++i) {
    const float z = area.z0 + inset + (area.z1 - area.z0 - 2 * inset) * static_cast<float>(i) / alongZ;
    post(area.x0 + inset, z);
    post(area.x1 - inset, z);
  }
  const int alongX = std::max(1, static_cast<int>(std::floor((area.x1 - area.x0) / spacing)));
  // Starts at 1 and stops before alongX because the loop above has already placed the corner
  // posts. A 10 m width at spacing 4 gives 2 intervals, so one post in the middle of each end.
  for (int i = 1; i < alongX; ++i) {
    const float x = area.x0 + inset + (area.x1 - area.x0 - 2 * inset) * static_cast<float>(i) / alongX;
    post(x, area.z0 + inset);
    post(x, area.z1 - inset);
  }
}

void AddCourse(engine::Scene* scene, engine::GameObject& root, Resources::Tasks::Task& task, Area floor, float bottom,
               float top, float postSpacing) {
  Ground(scene, root, "Floor", floor.Centre(-0.5f), floor.Size(1));
  AddCatchFloor(scene, root, floor);
  SetKillBounds(task, floor, bottom, top);
  if (postSpacing > 0) AddEdgePosts(scene, root, floor, postSpacing);
}

engine::GameObject* Paint(engine::Scene* scene, engine::GameObject& parent, const std::string& name, Vec3 centre,
                          engine::Vec2 size, const char* material) {
  constexpr float kThickness = 0.01f;
  // Raised 2 mm so the underside does not coincide with the floor's surface, which would flicker
  // when drawn. The size's y component runs along z.
  return Block(scene, parent, name, centre + Vec3(0, kThickness * 0.5f + 0.002f, 0), {size.x, kThickness, size.y},
               material, 0, false);
}

engine::GameObject* Flag(engine::Scene* scene, engine::GameObject& parent, const std::string& name, Vec3 at) {
  auto* flag = Empty(scene, parent, name, at);
  // Centred at half its height, so the pole's foot is at the flag's origin.
  Block(scene, *flag, "Pole", {0, 1.1f, 0}, {0.06f, 2.2f, 0.06f}, kPost, 0, false);
  Block(scene, *flag, "Cloth", {0, 1.85f, 0.35f}, {0.03f, 0.5f, 0.7f}, kFlag, 0, false);
  return flag;
}

engine::GameObject* Arrow(engine::Scene* scene, engine::GameObject& parent) {
  // Below the floor until the first attempt places it.
  auto* arrow = Empty(scene, parent, "Arrow", {0, -1, 0});
  Block(scene, *arrow, "Shaft", {0, 0, -0.1f}, {0.08f, 0.08f, 0.5f}, kArrow, 0, false);
  auto* head = Block(scene, *arrow, "Head", {0, 0, 0.2f}, {0.26f, 0.08f, 0.26f}, kArrow, 0, false);
  // Turned 45 degrees, the square head shows a corner along +z, about 0.38 m from the arrow's
  // origin, as its tip.
  head->GetTransform().SetLocalEulerAngles({0, 45, 0});
  return arrow;
}

// Needs at least one point, because the flag reads points[0] whatever the count. Waypoints are
// appended to those the task already holds, and `range` only sizes the marks: the task's
// WaypointRange is left alone.
void AddWaypoints(engine::Scene* scene, engine::GameObject& root, Resources::Tasks::WaypointTask& task,
                  const engine::Vec3* points, int count, float range) {
  auto* waypoints = Empty(scene, root, "Waypoints", {0, 0, 0});
  for (int i = 0; i < count; ++i) {
    const std::string name = "Waypoint" + std::to_string(i + 1);
    task.Waypoints.push_back(&Empty(scene, *waypoints, name, points[i])->GetTransform());
    Paint(scene, *waypoints, name + "Mark", points[i], {range, range});
  }
  task.Flag = &Flag(scene, root, "Flag", points[0])->GetTransform();
  task.Arrow = &Arrow(scene, root)->GetTransform();
}

engine::ParticleSystem* AddWind(engine::GameObject& go, float reach) {
  constexpr float kSpeed = 4.0f, kRate = 30.0f;
  auto* ps = go.AddComponent<engine::ParticleSystem>();
  ps->WorldSpace = true;
  ps->GravityModifier = 0;
  ps->Collision = false;
  ps->StartSpeed = kSpeed;
  // With no gravity or collision, a puff covers `reach` at constant speed in this time: 8 m at 4
  // m/s takes 2 s.
  ps->StartLifetime = reach / kSpeed;
  ps->StartSizeMin = 0.08f;
  ps->StartSizeMax = 0.18f;
  ps->StartColor = {1, 1, 1, 0.3f};
  ps->RateOverTime = kRate;
  ps->ShapeAngle = 12;
  ps->ShapeRadius = 0.45f;
  // Its own fixed seed: the same puffs at every load.
  ps->RandomSeed = 17;
  // Room for the puffs alive at once, plus a fifth and 16 more. For a 2 s lifetime, 30 * 2 = 60
  // are alive and the limit is 72 + 16 = 88.
  ps->SetMaxParticles(static_cast<int>(std::ceil(kRate * ps->StartLifetime * 1.2f)) + 16);
  ps->SetMaterial(engine::RenderAssets::GetMaterial("materials/tasks/Wind.json"));
  return ps;
}

void AddGravityModifier(engine::GameObject& root, Vec3 gravity) {
  // Tested before the component is added, so a refused gravity leaves the root unchanged. Only all
  // three components at zero are refused.
  if (gravity == Vec3(0.0f))
    throw engine::Error("a task's gravity of (0, 0, 0) would float the puppet away at its first step");
  auto* modifier = root.AddComponent<Resources::Tasks::TaskGravityModifier>();
  modifier->Gravity = gravity;
  modifier->initialGravity = {0, kTaskGravity, 0};
}

}  // namespace Varnholt::Strideon::Authoring::Course
