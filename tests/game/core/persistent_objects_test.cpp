/*
 * Checks which objects outlive a scene load: one with a started KeepAcrossSceneLoads stays, its
 * neighbour goes; and that three component names are registered.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/KeepAcrossSceneLoads.h"
#include "game/core/SteamManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class PersistentObjectsTest : public engine::test::EngineFixture {};

// From its start on, the object survives scene loads; its neighbours do not.
TEST_F(PersistentObjectsTest, KeptAcrossLoadsOnceStarted) {
  auto* kept = engine::GameObject::Create("Kept");
  kept->AddComponent<Varnholt::Utils::KeepAcrossSceneLoads>();
  auto* plain = engine::GameObject::Create("Plain");
  // Refs are taken before the load because they test false once their object is destroyed, where
  // the bare plain pointer would dangle.
  engine::Ref<engine::GameObject> keptRef(kept), plainRef(plain);
  // One frame lets the component start before the load.
  Frames(1);
  engine::SceneManager::LoadScene("Game");
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(plainRef);
  EXPECT_TRUE(kept->GetScene()->IsPersistent());
}

TEST_F(PersistentObjectsTest, PlaceholdersExistForTheScenes) {
  for (const char* name : {"KeepAcrossSceneLoads", "TransitionUtility", "SteamManager"})
    EXPECT_TRUE(engine::ComponentRegistry::Has(name)) << name;
  EXPECT_FALSE(Varnholt::Strideon::Systems::SteamManager::Initialized());
}

}  // namespace
