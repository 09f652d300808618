// A process killed at any moment of a commit leaves a save file that decodes: to the
// last store it reported committed, or to the one it was writing. Never empty, never older.
//
// The child commits a numbered store in a loop and reports each finished commit through
// a pipe; the parent kills it at a random moment, reads the file back and starts the
// next child from what it found. STRIDEON_KILLS (default 1000) and STRIDEON_KILL_SLOTS
// (slots of 512x288 previews in the store, default 0) make it longer (make soak).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "engine/io/Base64.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// The number the store in `path` holds, or -1 when it does not decode.
long Number(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  SaveStore::Entries entries;
  if (!SaveStore::DecodeFile(bytes, entries)) return -1;
  const std::string* text = entries.Find("/number");
  std::vector<uint8_t> raw;
  if (!text || !engine::io::Base64Decode(*text, raw)) return -1;
  return std::stol(std::string(raw.begin(), raw.end()));
}

[[noreturn]] void CommitForever(long from, int slots, int report, long until = -1) {
  std::vector<uint8_t> preview(512 * 288 * 4, 7);
  for (int i = 0; i < slots; ++i) SaveStore::Write("/SLOT000" + std::to_string(i) + "_preview", preview);
  for (long n = from;; ++n) {
    if (until >= 0 && n > until) _exit(0);
    std::string text = std::to_string(n);
    SaveStore::Write("/number", std::vector<uint8_t>(text.begin(), text.end()));
    if (!SaveStore::Commit().ok) _exit(3);
    if (report >= 0 && ::write(report, &n, sizeof n) != sizeof n) _exit(4);
  }
}

class SaveKill : public SaveFixture {};

TEST_F(SaveKill, AKilledCommitLeavesTheLastOrTheNextStore) {
  const int kills = EnvInt("STRIDEON_KILLS", 1000);
  const int slots = EnvInt("STRIDEON_KILL_SLOTS", 0);
  std::mt19937 random(12345);
  // How long a child takes to start and make one commit here (sanitizer builds are slower).
  std::chrono::microseconds cycle = std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) {
    SaveSystem::ResetForTests();
    SaveSystem::SetDataPath(DataDir());
    const auto t0 = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) CommitForever(0, slots, -1, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    cycle = std::min(cycle, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0));
  }
  std::filesystem::remove_all(DataDir());
  std::filesystem::create_directories(DataDir());
  long last = -1;  // the highest number found or reported so far
  int killedMidWrite = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int k = 0; k < kills; ++k) {
    SaveSystem::ResetForTests();  // the child starts as a new process would
    SaveSystem::SetDataPath(DataDir());
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      CommitForever(last + 1, slots, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // A moment anywhere in the child's start or its first few commits.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (2 * cycle.count() + 1)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
    long reported = last;
    long n;
    while (::read(pipeFds[0], &n, sizeof n) == sizeof n) reported = n;
    ::close(pipeFds[0]);

    long found = Number(SaveFile());
    if (found < 0) found = Number(SaveFile() + ".bak");
    if (last < 0 && reported < 0 && found < 0) continue;  // killed before the first commit
    ASSERT_GE(found, 0) << "kill " << k << ": neither the file nor its backup decodes";
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "kill " << k << ": reported " << reported << ", found " << found;
    killedMidWrite += found == reported + 1 || std::filesystem::exists(SaveFile() + ".tmp");
    last = found;
    if ((k + 1) % 1000 == 0 && kills > 1000)
      std::printf("... %d kills, last number %ld, killed inside a commit %d, %.0f s\n", k + 1, last, killedMidWrite,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("kills %d, store of %d previews, one start and commit %.1f ms, last number %ld, killed inside a commit %d, %.1f s\n",
              kills, slots, cycle.count() / 1000.0, last, killedMidWrite, seconds);
  EXPECT_GT(last, kills / 4) << "the children must get to commit";
}

}  // namespace
}  // namespace engine::test
