// The game in a window on an X server that is killed under it: the run ends at once
// with one line naming the lost display and a non-zero exit, instead of spinning.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GraphicsContext.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out) {
  std::vector<char*> a, e;
  for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  for (auto& s : env) e.push_back(const_cast<char*>(s.c_str()));
  e.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (out >= 0) {
    posix_spawn_file_actions_adddup2(&fa, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out, STDERR_FILENO);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), e.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Waits up to `limit` for the child; its wait status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(DisplayLoss, AKilledXServerEndsTheRunWithOneLine) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("strideon-display-loss-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  // A private X server; it writes its display number to the pipe once it listens.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "640x360x24", "-nolisten",
                      "tcp"},
                     {"PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin")}, -1);
  close(fds[1]);
  std::string display;
  char c;
  while (xvfb > 0 && read(fds[0], &c, 1) == 1 && c != '\n') display += c;
  close(fds[0]);
  if (display.empty()) {
    if (xvfb > 0) kill(xvfb, SIGKILL), waitpid(xvfb, nullptr, 0);
    STRIDEON_NO_GRAPHICS_CONTEXT() << "no Xvfb here";
  }

  std::filesystem::path log = dir / "out.txt";
  int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(out, 0);
  std::vector<std::string> env = {"DISPLAY=:" + display, "PATH=/usr/bin:/bin",
                                  "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                  "XDG_DATA_HOME=" + (dir / "data").string(),
                                  "XDG_STATE_HOME=" + (dir / "state").string(),
                                  "XDG_RUNTIME_DIR=" + dir.string(), "SDL_AUDIODRIVER=dummy",
                                  "HOME=" + dir.string()};
  pid_t game = Spawn({std::string(STRIDEON_BUILD_DIR) + "/strideon", "--scene", "PuppetTest"}, env, out);
  close(out);
  ASSERT_GT(game, 0);
  // Playing for a moment: the window is up and frames are drawn.
  EXPECT_EQ(WaitFor(game, 3000ms), -1) << ReadAll(log);

  kill(xvfb, SIGKILL);
  waitpid(xvfb, nullptr, 0);
  int status = WaitFor(game, 10000ms);
  if (status == -1) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  std::string text = ReadAll(log);
  std::filesystem::remove_all(dir);
  ASSERT_NE(status, -1) << "still running 10 s after its display went away\n" << text;
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_NE(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("strideon: lost the connection to the display"), std::string::npos) << text;
}

}  // namespace
