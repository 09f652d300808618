/*
 * Runs the two setups in turn and reduces the frame times to medians. Every timed frame goes into
 * a list for the whole run, while each round's own medians give one ratio and one difference.
 */
#include "bench/AlternatingFrames.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace bench {
namespace {

// Takes a copy, so sorting leaves the caller's list alone. An even count averages the middle pair:
// 1, 2, 4, 9 gives 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

AlternatingTimes TimeAlternating(const std::function<void(bool)>& setUp, const std::function<void()>& frame,
                                 Alternation plan) {
  std::vector<double> times[2], cpu[2], ratios, added, addedCpu, round[2], roundCpu[2];
  for (int r = 0; r < plan.rounds; ++r) {
    for (int which = 0; which < 2; ++which) {
      setUp(which == 1);
      for (int k = 0; k < plan.warmFrames; ++k) frame();
      round[which].clear();
      roundCpu[which].clear();
      for (int k = 0; k < plan.frames; ++k) {
        // The CPU clock is read outside the wall-clock interval, so its calls don't add to ms.
        const double cpuStart = ProcessCpuMs();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double cpuMs = ProcessCpuMs() - cpuStart;
        times[which].push_back(ms);
        round[which].push_back(ms);
        cpu[which].push_back(cpuMs);
        roundCpu[which].push_back(cpuMs);
      }
    }
    const double a = Median(round[0]), b = Median(round[1]);
    // A round of 4 ms and 5 ms adds 1.25 here and 1 below; a zero first median adds only the
    // difference.
    if (a > 0) ratios.push_back(b / a);
    added.push_back(b - a);
    addedCpu.push_back(Median(roundCpu[1]) - Median(roundCpu[0]));
  }
  AlternatingTimes t;
  t.first = Median(times[0]);
  t.second = Median(times[1]);
  // Need not equal second / first, which come from all frames pooled.
  t.ratio = Median(ratios);
  t.added = Median(added);
  t.firstCpu = Median(cpu[0]);
  t.secondCpu = Median(cpu[1]);
  t.addedCpu = Median(addedCpu);
  return t;
}

}  // namespace bench
