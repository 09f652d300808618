// Save requests from the main thread and other threads, with the worker running.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/Clock.h"
#include "tests/support/FaultyFileLayer.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Strideon::Systems::Clock;
using Varnholt::Utils::MainThreadDispatcher;

class SaveRequests : public SaveFixture {};

std::string Who(const std::string& key) {
  auto bytes = SaveStore::Read("/" + key);
  if (!bytes) return "absent";
  auto slot = SaveSystem::DecodeSave(*bytes, key);
  return slot ? slot->Data.Get("who") : "undecodable";
}

TEST_F(SaveRequests, CallbacksComeInRequestOrderAndNoSlotIsWrittenUnderAnotherKey) {
  Clock::Init();  // saves wait for the end of a frame
  FaultyFileLayer files;
  files.SkipSyncs();
  SaveSystem::NewSave("BBBBBBBB");
  SaveSystem::SetString("who", "B");
  SaveSystem::SaveGame(false, nullptr);
  Settle();  // B is stored
  ASSERT_EQ(Who("BBBBBBBB"), "B");

  std::atomic<bool> stop{false};
  // Another thread reads the current slot and the map all the time.
  std::thread reader([&] {
    while (!stop) {
      (void)SaveSystem::CurrentKey();
      (void)SaveSystem::GetString("who", "");
      (void)SaveSystem::Metadata().Count();
      std::this_thread::yield();
    }
  });
  for (int round = 0; round < 200; ++round) {
    std::vector<int> order;
    SaveSystem::NewSave("AAAAAAAA");
    SaveSystem::SetString("who", "A");
    SaveSystem::SetString("round", std::to_string(round));
    SaveSystem::SaveGame(false, [&] { order.push_back(1); });
    SaveSystem::SaveGame(false, [&] { order.push_back(2); });  // same frame
    SaveSystem::LoadSave("BBBBBBBB", [&] { order.push_back(3); });
    SaveSystem::SetString("touched", "by main");  // lands in B, the current slot once loaded or not
    SaveSystem::DeleteSave("CCCCCCCC", {}, [&] { order.push_back(4); });
    for (int frame = 0; frame < 200 && order.size() < 4; ++frame) {
      Frames(1);
    }
    Settle();
    ASSERT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << "round " << round;
    ASSERT_EQ(Who("AAAAAAAA"), "A") << "round " << round;
    ASSERT_EQ(Who("BBBBBBBB"), "B") << "round " << round;
    ASSERT_EQ(SaveSystem::CurrentKey(), "BBBBBBBB");
  }
  stop = true;
  reader.join();
}

TEST_F(SaveRequests, QuittingRunsEveryQueuedRequestAndItsHandBack) {
  Clock::Init();
  int done = 0;
  for (int i = 0; i < 5; ++i) {
    SaveSystem::NewSave("QUIT000" + std::to_string(i));
    SaveSystem::SetString("who", std::to_string(i));
    SaveSystem::SaveGame(false, [&] { ++done; });
  }
  // No frame runs: the drain itself finishes the saves waiting for one.
  ASSERT_TRUE(SaveSystem::DrainAtQuit(std::chrono::seconds(20)));
  EXPECT_EQ(done, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Who("QUIT000" + std::to_string(i)), std::to_string(i));
  EXPECT_EQ(SaveSystem::LastSaveStatus(), "ok");
}

}  // namespace
}  // namespace engine::test
