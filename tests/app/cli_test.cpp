// The command line that scripts and checks rely on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Result {
  int code;
  std::string out;
};

Result RunStrideon(const std::string& args) {
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + STRIDEON_BUILD_DIR +
                    "/strideon " + args + " 2>&1";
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
  for (const char* flag : {"--headless", "--scene", "--frames", "--seconds", "--input", "--report"})
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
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

TEST(CommandLine, WithoutADisplayTheGameSaysSoAndPointsToHeadless) {
  auto r = RunStrideon("--frames 1");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}
