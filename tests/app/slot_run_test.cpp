// Headless runs on one save slot: the slot comes back in the next run, and from the cloud
// folder when the data folder is gone.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "game/input/InputControllers.h"
#include "game/persistence/GamesService.h"
#include "tests/app/SlotRunFixture.h"
#include "tests/support/SaveFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Controls::InputControllers;
using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::SaveSystem;

class SlotRunTest : public SlotRunFixture {
 protected:
  // One run of the test scene's walk on slot AB12CD34.
  nlohmann::json Run(float seconds) {
    Options o;
    o.scene = "PuppetTest";
    o.seconds = seconds;
    o.input = engine::Assets::Path("input/walk-button.txt");
    o.slot = "AB12CD34";
    int rc = 0;
    nlohmann::json report = RunFresh(o, rc);
    EXPECT_EQ(rc, 0);
    return report;
  }
};

TEST_F(SlotRunTest, TheSlotComesBackInTheNextRunAndFromTheCloudFolder) {
  auto first = Run(3);
  EXPECT_EQ(first["slot"], "AB12CD34");
  EXPECT_EQ(first["slotLoaded"], false);
  EXPECT_EQ(first["saveStatus"], "ok");
  const double played = first["playTime"].get<double>();
  EXPECT_GT(played, 2.0);
  EXPECT_LE(played, 3.01);
  ASSERT_TRUE(std::filesystem::exists(DataFolder() / "save"));
  ASSERT_TRUE(std::filesystem::exists(TempDir() / "xdg-data" / "strideon-cloud" / "Velomire"));

  auto second = Run(3);
  EXPECT_EQ(second["slotLoaded"], true);
  EXPECT_NEAR(second["playTime"].get<double>(), 2 * played, 0.05);

  std::filesystem::remove_all(DataFolder());
  auto third = Run(3);
  EXPECT_EQ(third["slotLoaded"], true) << "restored from the cloud folder";
  EXPECT_NEAR(third["playTime"].get<double>(), 3 * played, 0.05);
}

TEST(SlotFlag, AnInvalidKeyIsAOneLineError) {
  for (const char* key : {"ab12cd34", "AB12CD3", "../../etc", "AB12CD34X", ""}) {
    std::string a0 = "strideon", a1 = "--slot", a2 = key;
    char* argv[] = {a0.data(), a1.data(), a2.data()};
    Options o;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(3, argv, o, error)) << key;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("--slot"), std::string::npos);
  }
  std::string a0 = "strideon", a1 = "--slot", a2 = "TimeAttack";
  char* argv[] = {a0.data(), a1.data(), a2.data()};
  Options o;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(3, argv, o, error));
  EXPECT_EQ(o.slot, "TimeAttack");
}

}  // namespace
}  // namespace strideon::app
