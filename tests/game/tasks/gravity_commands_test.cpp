/*
 * Drives two sets of game components through their engine-wide effects. The gravity tests put a
 * modifier on task templates in the manager's list, load and activate the copies, and read the
 * physics gravity after each stage; a frame must pass between loading and activating, because the
 * modifier subscribes in its first frame. The command tests replace the URL backend with a
 * recorder and check what reaches it, then check scene loading and quitting. Gravity, the backend
 * and the headless flag are shared by the whole process, so the order of the steps matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Scene.h"
#include "game/tasks/ApplicationCommands.h"
#include "game/tasks/ScenePhysics.h"
#include "game/tasks/TaskGravityModifier.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {
namespace {

using Varnholt::Strideon::Physics::ScenePhysics;
using Varnholt::Strideon::Resources::Tasks::TaskGravityModifier;
using Varnholt::Strideon::Snippets::ApplicationCommands;
using engine::Vec3;

class TaskGravity : public TaskFlowFixture {};

TEST_F(TaskGravity, AModifiedTaskSetsItsGravityAtEachActivationAndLeavesItsInitialGravity) {
  auto* scene = engine::GameObject::Create("Physics")->AddComponent<ScenePhysics>();
  scene->Gravity = {0, -9, 0};
  // Called by hand so that the scene's gravity is in force before any frame runs.
  scene->OnStart();
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -9, 0));
  MakeList(3);
  // The modifier goes on the template in the list, so every copy loaded from it brings one along.
  auto* low = manager->TasksData[1].Task->GetGameObject().AddComponent<TaskGravityModifier>();
  low->Gravity = {0, -2, 0};
  low->initialGravity = {0, -15, 0};
  manager->TasksData[2].Task->GetGameObject().AddComponent<TaskGravityModifier>();  // left at (0, 0, 0)
  manager->LoadTask(1);
  Frames(1);  // the modifier subscribes in its first frame
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -9, 0)) << "nothing before the first input";
  manager->Activate();
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -2, 0));
  // A value that neither the scene nor the modifier uses, so the (0, -15, 0) below can only have
  // been written by the old copy as it went.
  engine::Physics::SetGravity({5, 0, 0});  // something else changes it during the attempt
  manager->ReloadTask();
  Frames(1);
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -15, 0)) << "the old copy's destruction";
  manager->Activate();
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -2, 0)) << "every activation sets it again";
  manager->LoadTask(2);
  Frames(1);
  manager->Activate();
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, 0, 0)) << "a default modifier makes the puppet weightless";
  manager->TasksData[0].Task->TaskCode = "Plain";
  TaskManager::TaskToLoad = 0;
  manager->LoadTask(manager->TasksData[0]);
  Frames(1);
  manager->Activate();
  // The test never set initialGravity on task 2's modifier, so the value left behind here is that
  // field's default.
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -15, 0)) << "a task without one keeps the initial gravity";
}

TEST_F(TaskGravity, DisablingTheModifierChangesNothing) {
  MakeList(2);
  auto* m = manager->TasksData[1].Task->GetGameObject().AddComponent<TaskGravityModifier>();
  m->Gravity = {0, -3, 0};
  manager->LoadTask(1);
  Frames(1);
  // Switched off only after it has subscribed. The activation below still applies (0, -3, 0), so
  // the enabled flag does not hold back the handler.
  manager->LoadedTask->GetGameObject().GetComponent<TaskGravityModifier>()->SetEnabled(false);
  engine::Physics::SetGravity({0, -7, 0});
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -7, 0));
  manager->Activate();
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -3, 0));
}

class Commands : public TaskFlowFixture {
 protected:
  // The recording backend refers to a local of its test, so it is taken out before anything later
  // can call it. The headless flag is put back for the tests that follow.
  void TearDown() override {
    engine::UrlOpener::SetBackendForTests(nullptr);
    engine::Engine::Get().SetHeadless(false);
    TaskFlowFixture::TearDown();
  }
};

TEST_F(Commands, OnlyWebAddressesAreOpenedAndNeverHeadless) {
  std::vector<std::string> opened;
  // Stands in for the platform's opener: it notes the address and reports success, so no browser
  // starts.
  engine::UrlOpener::SetBackendForTests([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  auto* commands = engine::GameObject::Create("Commands")->AddComponent<ApplicationCommands>();
  engine::Engine::Get().SetHeadless(false);
  struct Case {
    const char* url;
    // The scheme is matched without regard to case and needs something after it; a space or line
    // break anywhere refuses the address.
    bool opens;
  } cases[] = {
      {"https://example.org/a?b=c", true}, {"HTTP://example.org", true}, {"http://", false},
      {"file:///etc/passwd", false},       {"javascript:alert(1)", false}, {"example.org", false},
      {"https://a b", false},              {"https://a\nb", false},        {"; rm -rf ~", false},
      {"", false},
  };
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(commands->OpenURL(c.url), c.opens) << c.url;
    // The return value alone would not show that a refused address stayed away from the backend,
    // so the recorded calls are counted too.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
  engine::Engine::Get().SetHeadless(true);
  opened.clear();
  EXPECT_FALSE(commands->OpenURL("https://example.org"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(Commands, OnlyBuildListScenesLoadAndQuitAsksTheEngine) {
  auto* commands = engine::GameObject::Create("Commands")->AddComponent<ApplicationCommands>();
  // The reference becomes empty when its object is destroyed, which would reveal a scene change
  // that took the component with it.
  engine::Ref<ApplicationCommands> alive = commands;
  engine::Scene* scene = engine::SceneManager::ActiveScene();
  for (const char* name : {"PuppetTest", "../scenes/Game", "Nope", ""})
    EXPECT_FALSE(commands->LoadScene(name)) << name;
  EXPECT_TRUE(alive.Get()) << "nothing was loaded in place of the scene";
  EXPECT_EQ(engine::SceneManager::ActiveScene(), scene);
  EXPECT_FALSE(engine::Engine::Get().QuitRequested());
  commands->Quit();
  // Quit only raises a request, so the test process runs on and can read it.
  EXPECT_TRUE(engine::Engine::Get().QuitRequested());
}

}  // namespace
}  // namespace tasks_test
