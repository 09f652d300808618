// The game's task courses as its scene holds them: every task stands on a grid floor with
// a catch floor 20 m beyond every edge, keeps its attempt in a kill box and has a reward
// that moves; and the authoring refuses a gravity that would float the puppet away.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/modes/GameSceneTransitionManager.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Layers.h"
#include "game/tasks/ScoredTask.h"
#include "game/tasks/TaskGravityModifier.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskAuthoring.h"
#include "tests/support/SaveFixture.h"

namespace tasks_test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Resources::Tasks::ScoredTask;
using Varnholt::Strideon::Resources::Tasks::TaskGravityModifier;
namespace Layers = Varnholt::Strideon::Layers;
namespace Course = Varnholt::Strideon::Authoring::Course;

// A box collider's world bounds (every corner carried through its transform).
struct Box {
  engine::Vec3 lo{1e9f}, hi{-1e9f};
};
Box WorldBox(const engine::BoxCollider& c) {
  Box b;
  const engine::Transform& t = c.GetGameObject().GetTransform();
  for (int i = 0; i < 8; ++i) {
    engine::Vec3 corner = c.Center() + 0.5f * c.Size() *
                                           engine::Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    engine::Vec3 w = t.TransformPoint(corner);
    b.lo = glm::min(b.lo, w);
    b.hi = glm::max(b.hi, w);
  }
  return b;
}

class TaskCourses : public engine::test::SaveFixture {
 protected:
  void TearDown() override {
    engine::Engine::Get().Reset();
    SaveFixture::TearDown();
  }
};

TEST_F(TaskCourses, EveryTaskHasAGridFloorACatchFloorAKillBoxAndAMovingReward) {
  engine::SceneManager::LoadScene("Game");
  // The simulation as a task chosen on the command line shows it (the scene starts at its menu).
  Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager::Instance()->EnterSimulation();
  TaskManager* tm = TaskManager::Instance();
  ASSERT_NE(tm, nullptr);
  ASSERT_GE(tm->TasksData.size(), 9u);
  for (const auto& entry : tm->TasksData) {
    ScoredTask* task = dynamic_cast<ScoredTask*>(entry.Task.Get());
    ASSERT_NE(task, nullptr) << entry.Template;
    SCOPED_TRACE(task->TaskCode);
    EXPECT_TRUE(task->TotalReward != 0.0f || task->TimeDecay != 0.0f) << "the panel would never refresh";
    ASSERT_TRUE(task->KillBounds.Defined());
    EXPECT_TRUE(task->KillBounds.Contains({0, 1.3f, 0})) << "the start lies inside the kill box";

    // The ground pieces: the course's at floor level and below, the catch floor lowest.
    std::vector<std::pair<Box, engine::BoxCollider*>> ground;
    for (auto* c : task->GetGameObject().GetComponentsInChildren<engine::BoxCollider>(true))
      if (c->GetGameObject().Layer() == Layers::Ground && !c->IsTrigger()) ground.push_back({WorldBox(*c), c});
    ASSERT_GE(ground.size(), 2u);
    auto lowest = std::min_element(ground.begin(), ground.end(),
                                   [](const auto& a, const auto& b) { return a.first.hi.y < b.first.hi.y; });
    const Box catchFloor = lowest->first;
    Box course;
    bool underStart = false, grid = false;
    for (const auto& [b, c] : ground) {
      if (c == lowest->second) continue;
      course.lo = glm::min(course.lo, b.lo);
      course.hi = glm::max(course.hi, b.hi);
      if (b.lo.x <= 0 && b.hi.x >= 0 && b.lo.z <= 0 && b.hi.z >= 0 && std::abs(b.hi.y) < 0.01f) {
        underStart = true;
        if (auto* r = c->GetGameObject().GetComponent<engine::MeshRenderer>())
          grid = r->SharedMaterial() && r->SharedMaterial()->HasProperty("_GridOffset");
      }
    }
    EXPECT_TRUE(underStart) << "a floor with its top at 0 under the start";
    EXPECT_TRUE(grid) << "the start's floor draws the grid";
    EXPECT_LT(catchFloor.hi.y, course.lo.y) << "the catch floor lies below the course";
    EXPECT_LE(catchFloor.lo.x, course.lo.x - 20.0f);
    EXPECT_GE(catchFloor.hi.x, course.hi.x + 20.0f);
    EXPECT_LE(catchFloor.lo.z, course.lo.z - 20.0f);
    EXPECT_GE(catchFloor.hi.z, course.hi.z + 20.0f);
    // A fall off the course leaves the kill box before it lands on the catch floor.
    EXPECT_GT(task->KillBounds.Center.y - 0.5f * task->KillBounds.Size.y, catchFloor.hi.y);
  }
}

TEST_F(TaskCourses, AuthoringRefusesAGravityOfZeroAndKeepsTheSceneGravityForTheTasksAfter) {
  auto* root = engine::GameObject::Create("Task");
  EXPECT_THROW(Course::AddGravityModifier(*root, {0, 0, 0}), engine::Error);
  EXPECT_EQ(root->GetComponent<TaskGravityModifier>(), nullptr);
  Course::AddGravityModifier(*root, {0, -4, 0});
  auto* modifier = root->GetComponent<TaskGravityModifier>();
  ASSERT_NE(modifier, nullptr);
  EXPECT_EQ(modifier->Gravity, engine::Vec3(0, -4, 0));
  EXPECT_EQ(modifier->initialGravity, engine::Vec3(0, Varnholt::Strideon::Authoring::kTaskGravity, 0));
}

}  // namespace
}  // namespace tasks_test
