// The command line that scripts and checks rely on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Executable.h"
#include "engine/serial/Assets.h"
#include "tests/support/UserFolders.h"

namespace {

struct Result {
  int code;
  std::string out;
};

// The game built beside this test executable, run without a display; `exe` runs another copy.
Result RunStrideon(const std::string& args, const std::string& exe = (engine::ExecutableDir() / "strideon").string()) {
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + exe + " " + args + " 2>&1";
  Result r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(CommandLine, HelpListsTheFlags) {
  auto r = RunStrideon("--help");
  EXPECT_EQ(r.code, 0);
  // Each flag has a line of its own.
  for (const char* flag : {"--headless", "--scene", "--frames", "--seconds", "--input", "--report", "--slot", "--task",
                           "--endless", "--time-attack"})
    EXPECT_NE(r.out.find(std::string("\n  ") + flag + " "), std::string::npos) << flag;
  EXPECT_NE(r.out.find("STRIDEON_ASSETS"), std::string::npos);
}

TEST(CommandLine, HeadlessRunsOfEveryBuildSceneExitZero) {
  for (const char* scene : {"Start", "Game"}) {
    auto r = RunStrideon(std::string("--headless --scene ") + scene + " --frames 30");
    EXPECT_EQ(r.code, 0) << scene << ": " << r.out;
  }
}

TEST(CommandLine, BadScenesAndFlagsFailWithOneLine) {
  struct Case {
    const char* args;
    const char* fragment;
  } cases[] = {
      {"--headless --scene NoSuchScene --frames 1", "cannot load scene 'NoSuchScene'"},
      {"--headless --frames many", "--frames needs a whole number"},
      {"--bogus", "unknown option '--bogus'"},
  };
  for (auto& c : cases) {
    auto r = RunStrideon(c.args);
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.fragment), std::string::npos) << r.out;
  }
}

// Runs that would never end are refused before they start, as bad flags (exit code 2).
TEST(CommandLine, EndlessHeadlessRunsAreRefused) {
  for (const char* args : {"--headless --seconds inf", "--headless --seconds 1e300", "--headless --scene Game"}) {
    auto r = RunStrideon(args);
    EXPECT_EQ(r.code, 2) << args << ": " << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
  }
}

// Endless time attack starts at the level --endless gives; a level that is no whole number
// from 0 to 1,000,000, or --endless with another variant, is a bad flag (exit code 2, one line).
TEST(CommandLine, EndlessTimeAttackStartsAtTheLevelAsked) {
  auto r = RunStrideon("--headless --time-attack endless --endless 7 --seconds 1 --report");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"taskCode\": \"Eval_0007\""), std::string::npos) << r.out;

  struct Case {
    const char* args;
    const char* fragment;
  } cases[] = {
      {"--endless -1", "--endless needs a level number from 0 to 1000000, got '-1'"},
      {"--endless seven", "got 'seven'"},
      {"--endless 1000001", "got '1000001'"},
  };
  for (const Case& c : cases) {
    auto bad = RunStrideon(std::string("--headless --time-attack endless ") + c.args);
    EXPECT_EQ(bad.code, 2) << c.args << ": " << bad.out;
    EXPECT_NE(bad.out.find(c.fragment), std::string::npos) << c.args << ": " << bad.out;
    EXPECT_EQ(bad.out.find('\n'), bad.out.size() - 1) << "one line: " << bad.out;
  }
  for (const char* variant : {"single --seconds 1", "aggregate"}) {
    auto other = RunStrideon(std::string("--headless --time-attack ") + variant + " --endless 3");
    EXPECT_EQ(other.code, 2) << variant << ": " << other.out;
    EXPECT_NE(other.out.find("--endless picks a level of --time-attack endless only"), std::string::npos) << other.out;
  }
}

// A scene is a name in the assets' scenes folder; a path to any JSON on the machine is a bad flag.
TEST(CommandLine, SceneNamesCannotLeaveTheScenesFolder) {
  for (const char* scene : {"../../../../etc/passwd", "../scenes/Game", "/tmp/x", "'a\\b'", "."}) {
    auto r = RunStrideon(std::string("--headless --frames 1 --scene ") + scene);
    EXPECT_EQ(r.code, 2) << scene << ": " << r.out;
    EXPECT_NE(r.out.find("--scene takes the name of a scene in the assets' scenes folder"), std::string::npos) << r.out;
  }
}

// A copy of the executable finds the assets that travel with it, or says that there are none.
TEST(CommandLine, ACopiedGameFindsOnlyAssetsBesideItOrNamedByStrideonAssets) {
  namespace fs = std::filesystem;
  const fs::path dir = engine::test::UserFoldersRoot() / "copied";
  fs::create_directories(dir / "bin");
  const fs::path copy = dir / "bin" / "strideon";
  std::error_code ec;
  fs::create_hard_link(engine::ExecutableDir() / "strideon", copy, ec);
  if (ec) fs::copy_file(engine::ExecutableDir() / "strideon", copy);

  auto alone = RunStrideon("--headless --scene Game --frames 1", copy.string());
  EXPECT_EQ(alone.code, 1) << alone.out;
  EXPECT_NE(alone.out.find("no assets folder beside " + (dir / "bin").string()), std::string::npos) << alone.out;
  EXPECT_NE(alone.out.find("STRIDEON_ASSETS"), std::string::npos) << alone.out;

  auto named = RunStrideon("--headless --scene Game --frames 1",
                           "STRIDEON_ASSETS='" + engine::Assets::Root() + "' " + copy.string());
  EXPECT_EQ(named.code, 0) << named.out;

  auto wrong = RunStrideon("--headless --scene Game --frames 1", "STRIDEON_ASSETS='" + dir.string() + "' " + copy.string());
  EXPECT_EQ(wrong.code, 1) << wrong.out;
  EXPECT_NE(wrong.out.find("STRIDEON_ASSETS names"), std::string::npos) << wrong.out;

  fs::remove_all(dir);
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoAndPointsToHeadless) {
  auto r = RunStrideon("--frames 1");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}
