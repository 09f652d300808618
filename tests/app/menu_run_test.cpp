// The main menu in whole runs of the game: two slots saved by earlier runs in a temporary
// data folder, then a scripted run of the scene "Game" that clicks Play and the top row
// of the save-slot list starts play on the newer slot, once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Executable.h"
#include "engine/serial/Assets.h"

namespace {

namespace fs = std::filesystem;

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("strideon-menu-run-" + std::to_string(::getpid()));
    fs::remove_all(home);
    for (const char* d : {"data", "config", "state"}) fs::create_directories(home / d);
  }
  void TearDown() override { fs::remove_all(home); }

  // The game beside this test, headless, in its own data, config and state folders.
  nlohmann::json Run(const std::string& args, int& code) {
    const std::string exe = (engine::ExecutableDir() / "strideon").string();
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" +
                            (home / "data").string() + " XDG_CONFIG_HOME=" + (home / "config").string() +
                            " XDG_STATE_HOME=" + (home / "state").string() + " " + exe + " --headless --report " +
                            args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::size_t line = out.rfind("{\"distance\"");
    return line == std::string::npos ? nlohmann::json() : nlohmann::json::parse(out.substr(line), nullptr, false);
  }
  nlohmann::json Continue(int& code) {
    return Run("--scene Game --seconds 8 --input " + engine::Assets::Path("input/menu-continue.txt"), code);
  }

  fs::path home;
};

TEST_F(MenuRun, PlayThenTheTopRowStartsTheNewerSlotOnce) {
  int code = -1;
  Run("--slot OLDER111 --seconds 1", code);
  ASSERT_EQ(code, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a later time stamp
  Run("--slot NEWER222 --seconds 1", code);
  ASSERT_EQ(code, 0);
  const nlohmann::json report = Continue(code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(report["starts"], 1) << report.dump();
  EXPECT_EQ(report["slot"], "NEWER222") << report.dump();
}

TEST_F(MenuRun, WithoutSlotsTheClicksStartNothing) {
  int code = -1;
  const nlohmann::json report = Continue(code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(report["starts"], 0) << report.dump();
  EXPECT_FALSE(report.contains("slot"));
}

TEST_F(MenuRun, ARunStraightIntoATaskOpensNoMenu) {
  int code = -1;
  Run("--slot OLDER111 --seconds 1", code);
  ASSERT_EQ(code, 0);
  const nlohmann::json report =
      Run("--task T01_FirstSteps --seconds 8 --input " + engine::Assets::Path("input/menu-continue.txt"), code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(report["starts"], 0) << "the clicks find no menu: " << report.dump();
}

}  // namespace
