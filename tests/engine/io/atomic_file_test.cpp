/*
 * Checks that io::WriteFileAtomic leaves either the old or the new content whole, and that
 * io::ReadFile refuses what it should. The tests work on real files in the fixture's temporary
 * folder, and FaultyFileLayer makes chosen system calls fail or fall short while it is in scope.
 * Results are read back with Slurp rather than io::ReadFile, so an error in the reader cannot hide
 * one in the writer. The parameterised suite runs one body per failing step: a clean write first,
 * then the fault, then a second write whose outcome is checked.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/io/AtomicFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultyFileLayer.h"

namespace engine::test {
namespace {

using io::FileCall;

// A file that is missing or cannot be opened reads as an empty string, so comparing with non-empty
// content also checks that the file exists.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class AtomicFile : public EngineFixture {
 protected:
  std::string Target() const { return (TempDir() / "save").string(); }
  int FilesInFolder() const {
    int n = 0;
    // Everything but preferences.json counts, so a leftover temporary file of whatever name would
    // show.
    for (auto& e : std::filesystem::directory_iterator(TempDir())) n += e.path().filename() != "preferences.json";
    return n;
  }
};

TEST_F(AtomicFile, WritesTheBytesAndKeepsThePreviousContentAsBackup) {
  ASSERT_TRUE(io::WriteFileAtomic(Target(), "first", {.keepBackup = true}).ok);
  EXPECT_EQ(Slurp(Target()), "first");
  EXPECT_FALSE(std::filesystem::exists(io::BackupPath(Target())));  // nothing old to keep yet

  // The length is given because a plain C string would end at the zero byte and leave only "sec".
  ASSERT_TRUE(io::WriteFileAtomic(Target(), std::string("sec\0nd", 6), {.keepBackup = true}).ok);
  EXPECT_EQ(Slurp(Target()), std::string("sec\0nd", 6));
  EXPECT_EQ(Slurp(io::BackupPath(Target())), "first");
  // The two are the target and its backup.
  EXPECT_EQ(FilesInFolder(), 2) << "no temporary file is left behind";
  struct stat st {};
  ASSERT_EQ(::stat(Target().c_str(), &st), 0);
  // The mask drops the file type bits; what remains is read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFile, AShortWriteIsContinuedUntilEveryByteIsWritten) {
  FaultyFileLayer faults;
  // At three bytes a call, 1000 bytes need at least 334 writes: 333 carry 999 bytes and the last
  // carries the single 'y'. A writer that took a short write for a complete one would stop after
  // "xxx".
  faults.CutWritesTo(3);
  std::string text(1000, 'x');
  text[999] = 'y';
  ASSERT_TRUE(io::WriteFileAtomic(Target(), text).ok);
  EXPECT_EQ(Slurp(Target()), text);
  EXPECT_GT(faults.Count(FileCall::Write), 300);
}

// Each failing step: the error it reports, and what the target holds afterwards.
struct FaultCase {
  FileCall call;
  int error;
  bool newContent;  // the rename had happened already
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FaultCase; without it a failing case is printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << io::FileCallName(c.call) << " errno " << c.error; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class AtomicFileFaults : public AtomicFile, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AtomicFileFaults, AFailedStepIsReportedAndAWholeFileRemains) {
  const FaultCase c = GetParam();
  // Written before the fault layer exists, so this write succeeds and the fault hits the second
  // one. It also gives that write a previous file to back up, which the Link case needs.
  ASSERT_TRUE(io::WriteFileAtomic(Target(), "old", {.keepBackup = true}).ok);
  FaultyFileLayer faults;
  faults.FailNth(c.call, 1, c.error);
  io::FileResult r = io::WriteFileAtomic(Target(), "new content", {.keepBackup = true});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failedCall, c.call);
  EXPECT_EQ(r.error, c.error);
  EXPECT_NE(r.Describe().find(std::to_string(c.error)), std::string::npos) << r.Describe();
  // A failed result does not always mean the old content: when syncing the folder fails, the
  // rename is already done and the target holds the new bytes.
  EXPECT_EQ(Slurp(Target()), c.newContent ? "new content" : "old");
  EXPECT_FALSE(std::filesystem::exists(Target() + ".tmp"));
}

// FsyncDir is the one step here that comes after the rename, hence the only case with true.
INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFaults,
                         ::testing::Values(FaultCase{FileCall::Open, EACCES, false},
                                           FaultCase{FileCall::Write, ENOSPC, false},
                                           FaultCase{FileCall::Write, EIO, false},
                                           FaultCase{FileCall::Fsync, EIO, false},
                                           FaultCase{FileCall::Fsync, ENOSPC, false},
                                           FaultCase{FileCall::Close, EIO, false},
                                           FaultCase{FileCall::Link, EPERM, false},
                                           FaultCase{FileCall::Rename, EIO, false},
                                           FaultCase{FileCall::FsyncDir, EIO, true}));

TEST_F(AtomicFile, AReadOnlyFolderRefusesTheWriteAndKeepsTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  ASSERT_TRUE(io::WriteFileAtomic(Target(), "old").ok);
  // Without write permission on the folder no entry can be created or renamed in it, though
  // existing files can still be opened.
  std::filesystem::permissions(TempDir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  io::FileResult r = io::WriteFileAtomic(Target(), "new");
  // Given back before the checks, since nothing can be removed from the folder without it.
  std::filesystem::permissions(TempDir(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, EACCES);
  EXPECT_EQ(Slurp(Target()), "old");
}

TEST_F(AtomicFile, ReadRefusesFilesOverTheCapAndReportsMissingOnes) {
  ASSERT_TRUE(io::WriteFileAtomic(Target(), "0123456789").ok);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(io::ReadFile(Target(), bytes, 10).ok);
  EXPECT_EQ(bytes.size(), 10u);
  // The cap is inclusive: ten bytes pass a cap of 10 and fail a cap of 9. The vector still holds
  // the ten bytes of the read before, so finding it empty shows that a refused read clears it.
  io::FileResult big = io::ReadFile(Target(), bytes, 9);
  EXPECT_FALSE(big.ok);
  EXPECT_EQ(big.error, EFBIG);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(io::ReadFile(Target() + "-absent", bytes, 10).error, ENOENT);
}

TEST_F(AtomicFile, ReadRefusesPipesAndDevicesAtOnce) {
  const std::string pipe = Target() + "-pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string device = Target() + "-device";
  // /dev/zero never ends, and the link shows that the check looks at what a path leads to, not at
  // the link itself.
  std::filesystem::create_symlink("/dev/zero", device);
  for (const std::string& path : {pipe, device}) {
    SCOPED_TRACE(path);
    auto read = std::async(std::launch::async, [path] {
      std::vector<uint8_t> bytes;
      return io::ReadFile(path, bytes, 1 << 20);
    });
    // Opening a pipe for reading blocks until a writer comes, so the read runs on its own thread
    // with a time limit. The future from std::async waits for its thread when destroyed, so
    // returning with the read still blocked would hang the test.
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // Let the waiting open go before failing.
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
      read.wait();
      FAIL() << "the read waited on the pipe";
    }
    io::FileResult r = read.get();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.Describe(), path + " is not a regular file");
  }
}

}  // namespace
}  // namespace engine::test
