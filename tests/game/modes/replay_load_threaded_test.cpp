// Two quick load requests, A then B, while the save worker is held: only B's result
// becomes the ghost and only B's callback and event run, whether each file exists.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "game/modes/ReplayFile.h"
#include "tests/game/modes/ReplayFixture.h"

namespace modes_test {
namespace {

using ReplayLoadRace = ReplayFixture;

// Encodes under the slot key "TESTSLOT", the key the loads in these tests expect. A failed ASSERT
// here leaves only this helper, so the calling test goes on without the file but is still marked
// as failed.
void WriteReplay(const std::string& path, const Replay& r) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(Varnholt::Strideon::Gameplay::Managers::EncodeReplay(r, "TESTSLOT", bytes));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ReplayLoadRace, OnlyTheLatestRequestSetsTheGhostAndCallsBack) {
  for (int round = 0; round < 40; ++round) {
    // The two low bits of round pick the files: 0 none, 1 only A, 2 only B, 3 both. Forty rounds
    // run each combination ten times.
    const bool aThere = round & 1, bThere = round & 2;
    std::filesystem::remove(ReplayFile("T01"));
    std::filesystem::remove(ReplayFile("T02"));
    if (aThere) WriteReplay(ReplayFile("T01"), *Ghost("T01", 1, "a"));
    if (bThere) WriteReplay(ReplayFile("T02"), *Ghost("T02", 2, "b"));
    // A ghost from before the requests, so that a missing file for B has to clear it and not
    // merely leave it empty.
    replays->SetPlaybackReplay(Ghost("old", 0, ""));

    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // Submitted before the loads so that they queue behind it. The predicate covers a release that
    // comes before the worker waits: open is already true then, and the missed notify does no
    // harm.
    SaveSystem::Submit([&] {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return open; });
    });
    std::vector<std::string> calls;
    std::vector<ReplayManager::ReplayPtr> events;
    // Drops the previous round's handler, which refers to that round's events vector.
    replays->OnReplayLoaded.Clear();
    replays->OnReplayLoaded.Add(engine::HandlerKey::Of(nullptr, 1),
                                [&](ReplayManager::ReplayPtr r) { events.push_back(r); });
    replays->LoadTaskReplay("T01", [&](ReplayManager::ReplayPtr) { calls.push_back("A"); });
    replays->LoadTaskReplay("T02", [&](ReplayManager::ReplayPtr) { calls.push_back("B"); });
    // The main thread reads the ghost while the worker is released.
    {
      std::lock_guard lock(m);
      open = true;
    }
    cv.notify_all();
    for (int i = 0; i < 100; ++i) (void)replays->PlaybackReplay();
    Settle();

    EXPECT_EQ(calls, std::vector<std::string>{"B"}) << "A there " << aThere << ", B there " << bThere;
    // One event is due even when B has no file; it then carries null, which equals the cleared
    // ghost below.
    ASSERT_EQ(events.size(), 1u);
    auto ghost = replays->PlaybackReplay();
    EXPECT_EQ(events[0], ghost);
    if (bThere) {
      ASSERT_TRUE(ghost);
      EXPECT_EQ(ghost->Task, "T02");
    } else {
      EXPECT_FALSE(ghost);
    }
  }
}

}  // namespace
}  // namespace modes_test
