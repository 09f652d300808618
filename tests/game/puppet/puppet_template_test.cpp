#include <gtest/gtest.h>

#include "game/modes/authoring/DesktopAuthoring.h"
#include "game/modes/authoring/TimeAttackAuthoring.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/persistence/authoring/SettingsAuthoring.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/ui/authoring/MainMenuAuthoring.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Systems::Clock;

class PuppetTemplateTest : public test::EngineFixture {
 protected:
  void TearDown() override {
    EngineFixture::TearDown();
    Clock::ResetForTests();
  }
};

// The committed meshes, template and test scene are what the authoring command makes of the
// committed description.
TEST_F(PuppetTemplateTest, MeshesTemplateAndTestSceneAreUpToDateWithTheDescription) {
  std::string description = Assets::Path("puppet/Puppet.skeleton.json");
  auto authored = Varnholt::Strideon::Authoring::AuthorTemplate(description);
  EXPECT_EQ(authored.name, "Puppet");
  EXPECT_EQ(authored.json + "\n", Assets::ReadText(Assets::TemplatePath("Puppet")))
      << "run build/author_puppet and commit its output";
  for (auto& [rel, mesh] : Varnholt::Strideon::Authoring::AuthorPartMeshes(description))
    EXPECT_EQ(mesh + "\n", Assets::ReadText(rel)) << rel << ": run build/author_puppet and commit its output";
  EXPECT_EQ(Varnholt::Strideon::Authoring::AuthorTestScene(description) + "\n",
            Assets::ReadText(Assets::ScenePath("PuppetTest")))
      << "run build/author_puppet and commit its output";
  // The game scene with what later authoring steps add to it (the settings page, the menu,
  // the game screen, time attack), and the ghost template made beside it.
  EXPECT_EQ(Varnholt::Strideon::Authoring::AddTimeAttackToGame(
                Varnholt::Strideon::Authoring::AddGameScreenToGame(Varnholt::Strideon::Authoring::AddMainMenuToGame(
                    Varnholt::Strideon::Authoring::AddSettingsPageToGame(
                        Varnholt::Strideon::Authoring::AuthorGameScene(description)),
                    description)),
                description) + "\n",
            Assets::ReadText(Assets::ScenePath("Game")))
      << "run build/author_game and commit its output";
  EXPECT_EQ(Varnholt::Strideon::Authoring::AuthorGhostTemplate(description) + "\n",
            Assets::ReadText(Assets::TemplatePath("Ghost")))
      << "run build/author_game and commit its output";
}

TEST_F(PuppetTemplateTest, TheTestSceneStartsTheClockAndThePuppetStands) {
  Clock::ResetForTests();
  SceneManager::LoadScene("PuppetTest");
  Frames(150, 0.02f);  // 3 s
  auto* character = FindObjectOfType<Character>();
  ASSERT_NE(character, nullptr);
  ASSERT_NE(Clock::Instance(), nullptr);
  auto* hips = character->BodyParts->GetBodyPart("Hips");
  EXPECT_GT(hips->BodyPosition().y, 1.4f);
  // The pose control ran: the target pose sits on the hips as of the last step.
  EXPECT_LT(glm::distance(character->PoseControl->TargetPoseRoot->Position(), hips->TransformPosition()), 0.05f);
  auto* camera = FindGameObject("Camera");
  ASSERT_NE(camera, nullptr);
  // The camera looks at the puppet.
  Vec3 toPuppet = glm::normalize(hips->TransformPosition() - camera->GetTransform().Position());
  EXPECT_GT(glm::dot(camera->GetTransform().Forward(), toPuppet), 0.95f);
  EXPECT_NE(FindGameObject("Floor"), nullptr);
}
