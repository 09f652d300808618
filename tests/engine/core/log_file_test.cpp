// The log file: a pipe or folder under its name is left alone, at once, with one warning.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine::test {
namespace {

class LogFile : public EngineFixture {
 protected:
  // Moves the log to an ordinary file while the temporary folder can still be named, so this has
  // to come before the base teardown.
  void TearDown() override {
    Log::OpenFile((TempDir() / "after.log").string());
    EngineFixture::TearDown();
  }
};

TEST_F(LogFile, APipeOrFolderUnderItsNameIsLeftAloneWithAWarning) {
  const std::string pipe = (TempDir() / "pipe.log").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = (TempDir() / "folder.log").string();
  std::filesystem::create_directory(folder);
  for (const std::string& path : {pipe, folder}) {
    SCOPED_TRACE(path);
    LogCapture log;
    // Opening a pipe for writing blocks until a reader appears. Running the open on another thread
    // lets the test give up after five seconds instead of hanging.
    auto opened = std::async(std::launch::async, [path] { Log::OpenFile(path); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ::close(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
      // The read end opened just above releases the blocked writer. Without it this wait would
      // hang, and so would the future's destructor, which joins the thread.
      opened.wait();
      FAIL() << "the open waited on the pipe";
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Log::Info("still logging");
  }
}

TEST_F(LogFile, ARegularFileIsAppendedTo) {
  const std::string path = (TempDir() / "run.log").string();
  // The temporary stream closes at the end of this statement, so the first line is in the file
  // before the log opens it.
  std::ofstream(path) << "[info] before\n";
  Log::OpenFile(path);
  Log::Info("after");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[info] before\n[info] after\n");
}

}  // namespace
}  // namespace engine::test
