/*
 * Checks that jobs::SerialWorker runs posted jobs singly and in post order, and that Drain and the
 * destructor wait for them. Jobs record what they did in locals captured by reference, so each
 * test drains or destroys the worker before it reads the final results.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/jobs/SerialWorker.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;

TEST(SerialWorker, RunsJobsFromManyThreadsOneAtATimeInPostOrder) {
  jobs::SerialWorker worker;
  std::vector<int> order;  // touched only by jobs: one at a time, so no lock
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::mutex postLock;     // makes the post order observable
  std::vector<int> posted;
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Held across both the record and the Post; otherwise another thread could post between
        // them and the two orders would differ.
        std::lock_guard lock(postLock);
        // Unique because i stays below 1000: thread 2 with i = 5 gives 2005.
        int id = t * 1000 + i;
        posted.push_back(id);
        worker.Post([&, id] {
          if (inside.fetch_add(1) != 0) overlapped = true;
          order.push_back(id);
          inside.fetch_sub(1);
        });
      }
    });
  for (auto& p : posters) p.join();
  ASSERT_TRUE(worker.Drain(10s));
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(order, posted);
}

TEST(SerialWorker, AJobPostedByAJobRunsAfterItAndDrainWaitsForBoth) {
  jobs::SerialWorker worker;
  std::vector<int> order;
  worker.Post([&] {
    worker.Post([&] { order.push_back(2); });
    // Leaves time for the inner job to write its 2 first, should it wrongly run at once or on
    // another thread.
    std::this_thread::sleep_for(20ms);
    order.push_back(1);
  });
  ASSERT_TRUE(worker.Drain(10s));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(worker.Pending(), 0u);
}

TEST(SerialWorker, DrainGivesUpAtItsBoundAndAThrowingJobDoesNotStopTheQueue) {
  LogCapture log;
  jobs::SerialWorker worker;
  std::atomic<bool> release{false};
  std::atomic<bool> after{false};
  worker.Post([] { throw std::runtime_error("job failed"); });
  worker.Post([&] {
    while (!release) std::this_thread::sleep_for(1ms);
  });
  worker.Post([&] { after = true; });
  // The second job holds the queue until release is set, so this wait must run out.
  EXPECT_FALSE(worker.Drain(30ms));
  EXPECT_GE(worker.Pending(), 1u);
  release = true;
  ASSERT_TRUE(worker.Drain(10s));
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Contains("job failed"));
}

TEST(SerialWorker, TheDestructorRunsWhatIsLeft) {
  std::atomic<int> ran{0};
  {
    // Declared after ran, in an inner scope, so the counter outlives the jobs that use it.
    jobs::SerialWorker worker;
    for (int i = 0; i < 50; ++i) worker.Post([&] { ++ran; });
  }
  EXPECT_EQ(ran, 50);
}

}  // namespace
}  // namespace engine::test
