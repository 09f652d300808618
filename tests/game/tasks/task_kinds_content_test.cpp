// Every level object kind appears in the committed content: in a task template of the list,
// or (the prop reset, moot in a template) in the game scene.
#include <string>

#include <gtest/gtest.h>

#include "engine/serial/Assets.h"
#include "tests/support/EngineFixture.h"

namespace {

class LevelObjectContent : public engine::test::EngineFixture {};

TEST_F(LevelObjectContent, EveryKindIsInATaskTemplate) {
  std::string templates;
  for (const char* t : {"T09_MovingParts", "T10_SpiralRibbon"})
    templates += engine::Assets::ReadText(std::string("templates/tasks/") + t + ".json");
  for (const char* kind : {"AutoMove", "AutoRotate", "ArtificialFriction", "Conveyor", "AutoFollowPath", "AutoSwing",
                           "Fan", "TaskSpiralGravity", "AutoSmoothDisappear", "ReflectionProbeUpdater"})
    EXPECT_NE(templates.find(std::string("\"type\": \"") + kind + "\""), std::string::npos) << kind;
  const std::string game = engine::Assets::ReadText("scenes/Game.json");
  EXPECT_NE(game.find("\"type\": \"TaskTransformReset\""), std::string::npos);
}

}  // namespace
