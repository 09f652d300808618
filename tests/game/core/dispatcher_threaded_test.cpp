/*
 * Checks a queue that takes actions from any thread and runs them on the thread that drives the
 * frames. DispatchAction only queues; a MainThreadDispatcher component in the scene runs the
 * queued actions in passes during a frame, and actions queued meanwhile may still join that frame.
 * The queue is static and does not depend on the component, so actions outlive a destroyed
 * dispatcher and wait for the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/MainThreadDispatcher.h"
#include "tests/game/core/CoreFixture.h"

using Varnholt::Utils::MainThreadDispatcher;

namespace {

class DispatcherTest : public Varnholt::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    host = engine::GameObject::Create("Dispatcher");
    host->AddComponent<MainThreadDispatcher>();
  }
  engine::GameObject* host = nullptr;
};

TEST_F(DispatcherTest, EveryWorkersActionRunsOnceOnTheMainThreadInItsOrder) {
  constexpr int kWorkers = 6, kEach = 300;
  // The test's own thread calls Frames, so it is the thread the actions must run on.
  const std::thread::id mainThread = std::this_thread::get_id();
  // Touched only by the actions: a race here means an action ran off the main thread.
  std::vector<std::vector<int>> seen(kWorkers);
  int offMain = 0;
  std::atomic<int> started{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    // The worker number is captured by value, since the loop variable changes while the thread
    // runs.
    workers.emplace_back([&, w] {
      ++started;
      for (int i = 0; i < kEach; ++i)
        MainThreadDispatcher::DispatchAction([&, w, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[w].push_back(i);
        });
    });
  }
  // Frames run while the workers queue.
  while (started.load() < kWorkers) Frames(1);
  for (int f = 0; f < 20; ++f) Frames(1);
  for (auto& t : workers) t.join();
  // After the joins nothing can be queued any more, so this frame must leave the queue empty
  // whatever the timing of the frames before was.
  Frames(1);
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
  EXPECT_EQ(offMain, 0);
  for (int w = 0; w < kWorkers; ++w) {
    ASSERT_EQ(seen[w].size(), static_cast<size_t>(kEach)) << "worker " << w;
    // Order is promised per worker only; how the actions of different workers interleave is left
    // open.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[w][i], i) << "worker " << w;
  }
}

TEST_F(DispatcherTest, AnActionQueuedByARunningActionRunsInTheSameFrameAfterThePass) {
  std::vector<std::string> calls;
  // The first pass runs a and b. The action c was queued during it and runs in a second pass, and
  // d, queued by c, in a third, all within one frame.
  MainThreadDispatcher::DispatchAction([&] {
    calls.push_back("a");
    MainThreadDispatcher::DispatchAction([&] {
      calls.push_back("c");
      MainThreadDispatcher::DispatchAction([&] { calls.push_back("d"); });
    });
  });
  MainThreadDispatcher::DispatchAction([&] { calls.push_back("b"); });
  EXPECT_TRUE(calls.empty());  // never inside DispatchAction, also on the main thread
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

// "Retry next frame": an action that queues itself again holds no frame; the rest of the
// queue still runs and the retry goes on in later frames.
TEST_F(DispatcherTest, AnActionThatQueuesItselfAgainLeavesTheFrame) {
  constexpr int kGiveUp = 100000;  // far more runs than a frame may take
  int runs = 0, other = 0;
  // Captured by reference because the function names itself; each run queues a copy that still
  // refers to these locals.
  std::function<void()> retry = [&] {
    if (++runs < kGiveUp) MainThreadDispatcher::DispatchAction(retry);
  };
  MainThreadDispatcher::DispatchAction(retry);
  MainThreadDispatcher::DispatchAction([&] { ++other; });
  Frames(1);
  const int firstFrame = runs;
  EXPECT_GE(firstFrame, 2);  // a nested dispatch still runs in the frame it was queued
  // The bounds leave the number of passes per frame open: at least one nested run, but far from
  // the 100000 that an unlimited loop would reach.
  EXPECT_LT(firstFrame, 1000);
  EXPECT_EQ(other, 1);
  // The one left over is the retry's latest queueing of itself, which the next frame picks up.
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);
  Frames(1);
  EXPECT_GT(runs, firstFrame);
  // The retry still waiting refers to locals of this test, so it has to be dropped before they go
  // out of scope.
  MainThreadDispatcher::ClearForTests();
}

TEST_F(DispatcherTest, AWorkersActionQueuedDuringARunStillRunsInThatRun) {
  std::vector<std::string> calls;
  MainThreadDispatcher::DispatchAction([&] {
    calls.push_back("main");
    std::thread worker([&] { MainThreadDispatcher::DispatchAction([&] { calls.push_back("worker"); }); });
    // Joining inside a running action also shows that no lock needed by DispatchAction is held
    // while actions run; otherwise the worker would block and this join would never return.
    worker.join();
  });
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"main", "worker"}));
}

TEST_F(DispatcherTest, DuplicatesRunTwiceAndAFailingActionIsLoggedOnceAndNotRetried) {
  int runs = 0, after = 0;
  MainThreadDispatcher::Action same = [&] { ++runs; };
  MainThreadDispatcher::DispatchAction(same);
  MainThreadDispatcher::DispatchAction([] { throw std::runtime_error("action failed"); });
  MainThreadDispatcher::DispatchAction(same);
  MainThreadDispatcher::DispatchAction([&] { ++after; });
  MainThreadDispatcher::DispatchAction(nullptr);  // ignored
  // Two copies of the same action, the failing one and the last one; the null action is not
  // queued.
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 4u);
  engine::LogCapture log;
  // The second frame is there to expose a retry, which would log the failure again.
  Frames(2);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(log.Lines()[0].text.rfind("action failed\n", 0), 0u);  // "{message}\n{stack trace}"
}

TEST_F(DispatcherTest, ActionsWaitForADispatcherComponent) {
  // Only the component goes away. The action queued next stays pending over three frames, until a
  // dispatcher on another object runs it.
  engine::DestroyImmediate(host);
  int runs = 0;
  std::thread worker([&] { MainThreadDispatcher::DispatchAction([&] { ++runs; }); });
  worker.join();
  Frames(3);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);
  engine::GameObject::Create("Next scene's dispatcher")->AddComponent<MainThreadDispatcher>();
  Frames(1);
  EXPECT_EQ(runs, 1);
}

}  // namespace
