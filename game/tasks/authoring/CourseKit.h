#pragma once
// The pieces task templates are built from: the course floor with its catch floor and kill
// box, edge posts, painted marks, props and guides. Every piece is a child of the task's
// root object, placed in its frame (the root stands at the world origin, where the puppet
// starts facing +z).
#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace Varnholt::Strideon::Resources::Tasks {
class Task;
class WaypointTask;
}

namespace Varnholt::Strideon::Authoring::Course {

// A rectangle of the floor plan: x from x0 to x1, z from z0 to z1 (metres).
struct Area {
  float x0, x1, z0, z1;
  engine::Vec3 Centre(float y) const { return {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}; }
  engine::Vec3 Size(float height) const { return {x1 - x0, height, z1 - z0}; }
};

// Material keys of the pieces.
inline constexpr const char* kGround = "materials/tasks/Ground.json";
inline constexpr const char* kCatch = "materials/tasks/Catch.json";
inline constexpr const char* kWall = "materials/tasks/Wall.json";
inline constexpr const char* kPost = "materials/tasks/Post.json";
inline constexpr const char* kPaint = "materials/tasks/Paint.json";
inline constexpr const char* kStrip = "materials/tasks/Strip.json";
inline constexpr const char* kFinish = "materials/tasks/Finish.json";
inline constexpr const char* kBumper = "materials/tasks/Bumper.json";
inline constexpr const char* kSwitch = "materials/tasks/Switch.json";
inline constexpr const char* kFlag = "materials/tasks/Flag.json";
inline constexpr const char* kArrow = "materials/tasks/Arrow.json";
inline constexpr const char* kScenery = "materials/tasks/Scenery.json";

// The low-gravity task's gravity (m/s^2, along y).
inline constexpr float kLowGravity = -5.0f;

// How far the catch floor reaches beyond every edge of the course, and how deep it lies.
inline constexpr float kCatchMargin = 20.0f;
inline constexpr float kCatchDepth = 12.0f;

// An empty child of `parent` at `at` (local).
engine::GameObject* Empty(engine::Scene* scene, engine::GameObject& parent, const std::string& name, engine::Vec3 at);

// A box of `size` centred at `centre` under `parent`, drawn with `material`; with
// `collider`, solid on `layer`.
engine::GameObject* Block(engine::Scene* scene, engine::GameObject& parent, const std::string& name,
                          engine::Vec3 centre, engine::Vec3 size, const char* material, int layer = 0,
                          bool collider = true);

// Ground the feet stand on: a box on the Ground layer with the soles' friction.
engine::GameObject* Ground(engine::Scene* scene, engine::GameObject& parent, const std::string& name,
                           engine::Vec3 centre, engine::Vec3 size, const char* material = kGround);

// The course: its floor over `floor` (top at y = 0), the catch floor below reaching
// kCatchMargin beyond every edge, a kill box over the floor (2 m wider on every side, from
// `bottom` to `top`), and posts along the floor's edges every `postSpacing` metres so
// motion shows against them.
void AddCourse(engine::Scene* scene, engine::GameObject& root, Resources::Tasks::Task& task, Area floor,
               float bottom = -1.5f, float top = 20.0f, float postSpacing = 4.0f);

// The kill box alone, over `area` widened by 2 m on every side.
void SetKillBounds(Resources::Tasks::Task& task, Area area, float bottom, float top);

// The catch floor under `area`.
void AddCatchFloor(engine::Scene* scene, engine::GameObject& root, Area area);

// Posts along the x edges (and the far and near ends) of `area`.
void AddEdgePosts(engine::Scene* scene, engine::GameObject& root, Area area, float spacing);

// A painted mark lying on the floor (no collider): a line or a pad.
engine::GameObject* Paint(engine::Scene* scene, engine::GameObject& parent, const std::string& name,
                          engine::Vec3 centre, engine::Vec2 size, const char* material = kPaint);

// A flag: a pole with a cloth, its foot at `at`. Returns the flag's root.
engine::GameObject* Flag(engine::Scene* scene, engine::GameObject& parent, const std::string& name, engine::Vec3 at);

// The waypoint task's guide arrow (it points along its +z), under `parent`.
engine::GameObject* Arrow(engine::Scene* scene, engine::GameObject& parent);

// The waypoint task's course marks: an empty per point under "Waypoints" (the task's
// waypoints, in order) with a painted mark `range` wide, the flag on the first point and the
// guide arrow.
void AddWaypoints(engine::Scene* scene, engine::GameObject& root, Resources::Tasks::WaypointTask& task,
                  const engine::Vec3* points, int count, float range);

// A fan's wind on `go`: see-through puffs blown from it along its forward axis, reaching
// `reach` metres; the fan switches the object on and off.
engine::ParticleSystem* AddWind(engine::GameObject& go, float reach);

// A task gravity modifier on `root`; a gravity of (0, 0, 0) is refused (engine::Error):
// the puppet would float off at its first step.
void AddGravityModifier(engine::GameObject& root, engine::Vec3 gravity);

}  // namespace Varnholt::Strideon::Authoring::Course
