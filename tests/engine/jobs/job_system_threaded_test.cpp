#include "engine/jobs/JobSystem.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;
using jobs::JobHandle;
using jobs::JobSystem;

// A random graph: each job sleeps a random while and depends on random earlier ones;
// every job must start only after all of its dependencies have finished.
TEST(JobSystem, RunsEachJobAfterItsDependenciesUnderRandomDelays) {
  for (int workers : {1, 3, 8}) {
    SCOPED_TRACE(workers);
    JobSystem pool(workers);
    Random random(static_cast<uint64_t>(workers));
    constexpr int kJobs = 200;
    std::vector<std::atomic<int>> finishedAt(kJobs);
    std::atomic<int> clock{0};
    std::vector<std::vector<int>> deps(kJobs);
    std::vector<JobHandle> handles;
    std::atomic<int> violations{0};
    for (int i = 0; i < kJobs; ++i) {
      std::vector<JobHandle> after;
      for (int k = 0; k < 3 && i > 0; ++k) {
        const int d = static_cast<int>(random.Next() % static_cast<uint32_t>(i));
        deps[i].push_back(d);
        after.push_back(handles[d]);
      }
      const int delayUs = static_cast<int>(random.Next() % 300);
      const std::vector<int> mine = deps[i];
      handles.push_back(pool.Schedule(
          [&, i, mine, delayUs] {
            for (int d : mine)
              if (finishedAt[d].load() == 0) ++violations;
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            finishedAt[i] = ++clock;
          },
          after));
    }
    pool.Complete(handles.back());
    pool.CompleteAll();
    EXPECT_EQ(violations.load(), 0);
    for (int i = 0; i < kJobs; ++i) EXPECT_GT(finishedAt[i].load(), 0) << i;
  }
}

// A chain of single jobs each releasing a parallel one, as a frame's particle passes are:
// the workers idle during a single job spin for what it releases, or, past a long one,
// have gone to sleep and must be woken. Either way every batch runs once, in order.
TEST(JobSystem, ParallelJobsReleasedBySingleJobsRunWhetherTheWorkersSpinOrSleep) {
  for (int workers : {1, 4, 8}) {
    for (auto singleTakes : {0us, 200us, 3000us}) {
      SCOPED_TRACE(testing::Message() << workers << " workers, single job " << singleTakes.count() << " us");
      JobSystem pool(workers);
      pool.SetHelpWhileWaiting(false);
      constexpr int kSteps = 6, kCount = 64;
      std::vector<std::atomic<int>> runs(kSteps * kCount);
      std::atomic<int> finishedSteps{0}, outOfOrder{0};
      JobHandle last;
      for (int step = 0; step < kSteps; ++step) {
        const JobHandle single = pool.Schedule(
            [&, step, singleTakes] {
              if (finishedSteps.load() != step) ++outOfOrder;
              std::this_thread::sleep_for(singleTakes);
            },
            {last});
        const JobHandle batches = pool.ScheduleParallel(
            kCount, 4,
            [&, step](int start, int count) {
              for (int i = start; i < start + count; ++i) ++runs[static_cast<size_t>(step * kCount + i)];
            },
            {single});
        last = pool.Schedule([&] { ++finishedSteps; }, {batches});
      }
      pool.Complete(last);
      EXPECT_EQ(outOfOrder.load(), 0);
      EXPECT_EQ(finishedSteps.load(), kSteps);
      for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), 1) << i;
    }
  }
}

TEST(JobSystem, ParallelJobsCoverEachIndexOnceInTheirBatches) {
  struct Case {
    int count, batch;
  };
  const Case cases[] = {{0, 16}, {1, 16}, {1000, 1}, {1000, 64}, {1000, 999}, {1000, 1000}, {1000, 4096}, {65536, 2048}};
  JobSystem pool(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " in batches of " + std::to_string(c.batch));
    std::vector<std::atomic<int>> hits(static_cast<size_t>(c.count));
    std::atomic<int> oversized{0};
    JobHandle h = pool.ScheduleParallel(c.count, c.batch, [&](int start, int count) {
      if (count > c.batch || start % c.batch != 0) ++oversized;
      for (int i = start; i < start + count; ++i) ++hits[static_cast<size_t>(i)];
    });
    pool.Complete(h);
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(oversized.load(), 0);
    for (int i = 0; i < c.count; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << i;
  }
}

TEST(JobSystem, AJobThatThrowsStillCompletesAndReleasesItsDependents) {
  JobSystem pool(2);
  std::atomic<bool> ran{false};
  JobHandle bad = pool.Schedule([] { throw std::runtime_error("broken job"); });
  JobHandle next = pool.Schedule([&] { ran = true; }, {bad});
  pool.Complete(next);
  EXPECT_TRUE(ran.load());
}

TEST(JobSystem, ShutdownWithJobsPendingRunsThemAndJoins) {
  std::atomic<int> ran{0};
  {
    JobSystem pool(2);
    JobHandle gate = pool.Schedule([&] {
      std::this_thread::sleep_for(20ms);
      ++ran;
    });
    for (int i = 0; i < 50; ++i) pool.Schedule([&] { ++ran; }, {gate});
    pool.ScheduleParallel(100, 7, [&](int, int) { ++ran; }, {gate});
    // The pool goes out of scope with nearly everything still waiting.
  }
  EXPECT_EQ(ran.load(), 1 + 50 + 15);
}

TEST(JobSystem, ResizingRunsWhatIsScheduledAndKeepsWorking) {
  JobSystem pool(1);
  std::atomic<int> ran{0};
  for (int i = 0; i < 20; ++i) pool.Schedule([&] {
      std::this_thread::sleep_for(100us);
      ++ran;
    });
  pool.SetWorkerCount(4);
  EXPECT_EQ(ran.load(), 20);
  EXPECT_EQ(pool.WorkerCount(), 4);
  pool.Complete(pool.Schedule([&] { ++ran; }));
  EXPECT_EQ(ran.load(), 21);
}

TEST(JobSystem, JobsScheduledFromJobsAndFromManyThreadsAllRun) {
  JobSystem pool(4);
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i)
        pool.Schedule([&] {
          ++ran;
          pool.Schedule([&] { ++ran; });
        });
    });
  for (auto& t : threads) t.join();
  pool.CompleteAll();
  EXPECT_EQ(ran.load(), 800);
}

// Threads waiting for different chains (a single job releasing a parallel one, then a
// single one after it) each return once their own is done, as does a wait for all, whether
// the waiters help or only sleep: a finished job must wake whoever waits for it, also when
// the worker that finished it goes to sleep straight after.
TEST(JobSystem, EveryWaiterReturnsWhenWhatItWaitsForIsDone) {
  for (bool help : {false, true}) {
    SCOPED_TRACE(help);
    JobSystem pool(3);
    pool.SetHelpWhileWaiting(help);
    Random random(help ? 7 : 3);
    for (int round = 0; round < 30; ++round) {
      std::atomic<int> ran{0};
      std::vector<JobHandle> last;
      for (int chain = 0; chain < 3; ++chain) {
        const auto delay = std::chrono::microseconds(random.Next() % 200);
        JobHandle first = pool.Schedule([&, delay] {
          std::this_thread::sleep_for(delay);
          ++ran;
        });
        JobHandle batches = pool.ScheduleParallel(8, 1, [&](int, int) { ++ran; }, {first});
        last.push_back(pool.Schedule([&] { ++ran; }, {batches}));
      }
      std::vector<std::thread> waiters;
      std::atomic<int> returned{0};
      for (const JobHandle& h : last)
        waiters.emplace_back([&, h] {
          pool.Complete(h);
          if (h.IsCompleted()) ++returned;
        });
      for (auto& t : waiters) t.join();
      pool.CompleteAll();
      EXPECT_EQ(returned.load(), 3);
      EXPECT_EQ(ran.load(), 3 * 10);
    }
  }
}

// The waiting thread runs a ready job itself rather than wait for the busy worker.
TEST(JobSystem, AWaitRunsReadyJobsOnTheWaitingThreadUnlessToldNotTo) {
  for (bool help : {true, false}) {
    SCOPED_TRACE(help);
    JobSystem pool(1);
    pool.SetHelpWhileWaiting(help);
    std::atomic<bool> gateStarted{false}, gateDone{false};
    std::atomic<bool> ranHere{false};
    const auto self = std::this_thread::get_id();
    pool.Schedule([&] {
      gateStarted = true;
      std::this_thread::sleep_for(30ms);
      gateDone = true;
    });
    while (!gateStarted) std::this_thread::yield();  // the worker is inside the gate
    JobHandle quick = pool.Schedule([&] { ranHere = std::this_thread::get_id() == self; });
    pool.Complete(quick);
    EXPECT_EQ(ranHere.load(), help);
    EXPECT_EQ(gateDone.load(), !help);
    pool.CompleteAll();
  }
}

TEST(JobSystem, AWaitFromOneOfItsOwnJobsIsRefused) {
  JobSystem pool(2);
  pool.SetHelpWhileWaiting(false);  // both jobs run on workers, never on this thread
  // The slow job lasts until the wait has been answered (at most 2 s), so it cannot end
  // first on a busy machine and leave nothing to refuse.
  std::atomic<bool> answered{false};
  JobHandle slow = pool.Schedule([&] {
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (!answered.load() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  });
  std::atomic<bool> refused{false};
  pool.Complete(pool.Schedule([&] {
    try {
      pool.Complete(slow);
    } catch (const std::exception&) {
      refused = true;
    }
    answered = true;
  }));
  EXPECT_TRUE(refused.load());
  pool.Complete(slow);
}

}  // namespace
}  // namespace engine::test
