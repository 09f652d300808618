// The kill height lies below every floor of every scene the game ships: a puppet that
// reaches it has left the world, never merely stepped down onto a low floor.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace {

class KillHeight : public engine::test::EngineFixture {};

TEST_F(KillHeight, LiesBelowEveryCollider) {
  int scenes = 0, colliders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Path("scenes"))) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() != ".json" || name == "build") continue;
    SCOPED_TRACE(name);
    engine::Engine::Get().Reset();
    engine::SceneManager::LoadScene(name);
    Frames(2);
    ++scenes;
    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>(true)) {
      ++colliders;
      const engine::Transform& t = c->GetGameObject().GetTransform();
      // Well clear of the box's own depth: no floor in the game is 20 m thick.
      EXPECT_GT(t.TransformPoint(c->Center()).y, engine::Physics::KillHeight + 20.0f)
          << c->GetGameObject().Name();
    }
  }
  EXPECT_GE(scenes, 3);
  EXPECT_GT(colliders, 0);
}

}  // namespace
