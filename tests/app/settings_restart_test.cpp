// The settings page across a restart: a scripted run changes three settings, a second
// process on the same config folder starts with them applied; bad stored text is
// survived.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Executable.h"
#include "engine/serial/Assets.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 if the process could not be started or did not exit by itself, and the report
// stays null if no report line was printed.
struct Result {
  int code = -1;
  std::string out;
  nlohmann::json report;
};

class SettingsRestart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    config = fs::temp_directory_path() / ("strideon-settings-" + std::to_string(::getpid()));
    fs::remove_all(config);
    fs::create_directories(config);
  }
  void TearDown() override { fs::remove_all(config); }

  // The game beside this test, headless, with its own config folder.
  Result Run(const std::string& args) {
    const std::string exe = (engine::ExecutableDir() / "strideon").string();
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME=" + config.string() +
                            " " + exe + " --headless --scene SettingsTest --report " + args + " 2>/dev/null";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // The pipe is read until it is empty before pclose waits for the child, which could otherwise
    // be cut off while still writing.
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The last match is taken, so output before the report is skipped. This relies on "distance"
    // being the report's first key. Parsing runs without exceptions, so broken text gives a
    // discarded value.
    const std::size_t line = r.out.rfind("{\"distance\"");
    if (line != std::string::npos) r.report = nlohmann::json::parse(r.out.substr(line), nullptr, false);
    return r;
  }
  void StoreRaw(const std::string& settingsText) {
    fs::create_directories(config / "strideon");
    // The settings are stored as a string inside a valid JSON object, so the file itself parses
    // whatever the text holds. The unnamed stream closes at the end of this statement, so the text
    // is written before the game starts.
    std::ofstream(config / "strideon" / "preferences.json") << nlohmann::json{{"Settings", settingsText}}.dump();
  }

  fs::path config;
};

TEST_F(SettingsRestart, ScriptedChangesAreAppliedInTheNextRun) {
  Result first = Run("--frames 10");
  ASSERT_EQ(first.code, 0) << first.out;
  // Indexing a null report gives null, so a run that printed no report fails at the object check
  // below.
  const nlohmann::json before = first.report["settings"];
  ASSERT_TRUE(before.is_object()) << first.out;
  EXPECT_EQ(before["shadows"], true);
  EXPECT_EQ(before["vibration"], true);
  EXPECT_FLOAT_EQ(before["volume"].get<float>(), 1.0f);
  // Headless there are no GPU timings: dynamic resolution is off and the first run
  // renders 360 lines of the 1920 x 1080 stand-in display.
  EXPECT_EQ(before["dynamicResolution"], false);
  EXPECT_EQ(before["resolution"], nlohmann::json::array({640, 360}));

  // This run's own report is not compared: the proof is the process after it, which shares nothing
  // with it but the config folder.
  Result change = Run("--seconds 3 --input " + engine::Assets::Path("input/settings-change.txt"));
  ASSERT_EQ(change.code, 0) << change.out;
  Result second = Run("--frames 10");
  ASSERT_EQ(second.code, 0) << second.out;
  const nlohmann::json after = second.report["settings"];
  EXPECT_EQ(after["shadows"], false);
  EXPECT_EQ(after["vibration"], false);
  EXPECT_NEAR(after["volume"].get<double>(), 0.4, 0.03);
  EXPECT_EQ(after["targetFrameRate"], 60);
}

TEST_F(SettingsRestart, StoredTextOfAnyShapeStartsCleanly) {
  // The texts cover broken JSON and roots that are no object, numbers far out of range up to the
  // largest 32-bit int, and values of the wrong type.
  const char* texts[] = {
      "{\"Volume\":", "[]", "null", "{\"Volume\":\"NaN\",\"ResolutionMultiplier\":-4,\"TargetFrameRate\":-1}",
      "{\"ResolutionMultiplier\":1e38,\"GhostOpacity\":-1e38,\"TargetFrameRate\":2147483647}",
      "{\"Shadows\":\"yes\",\"Vibration\":0,\"TouchControlsScale\":{}}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    StoreRaw(text);
    Result r = Run("--frames 5");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json s = r.report["settings"];
    ASSERT_TRUE(s.is_object()) << r.out;
    // Only bounds are checked, since the texts differ: even a multiplier of -4 has to leave at
    // least one pixel each way.
    EXPECT_GE(s["resolution"][0].get<int>(), 1);
    EXPECT_GE(s["resolution"][1].get<int>(), 1);
    EXPECT_GE(s["volume"].get<double>(), 0.0);
    EXPECT_LE(s["volume"].get<double>(), 1.0);
    EXPECT_GT(s["targetFrameRate"].get<int>(), 0);
    EXPECT_LE(s["targetFrameRate"].get<int>(), 60);
    // The slack absorbs float rounding: 0.6f widened to double is about 0.60000002, just above
    // 0.6.
    EXPECT_GE(s["ghostFresnelBias"].get<double>(), -0.2 - 1e-6);
    EXPECT_LE(s["ghostFresnelBias"].get<double>(), 0.6 + 1e-6);
  }
}

}  // namespace
