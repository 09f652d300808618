#include "bench/AlternatingFrames.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {
namespace {

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

}  // namespace

AlternatingTimes TimeAlternating(const std::function<void(bool)>& setUp, const std::function<void()>& frame,
                                 Alternation plan) {
  std::vector<double> times[2], ratios, round[2];
  for (int r = 0; r < plan.rounds; ++r) {
    for (int which = 0; which < 2; ++which) {
      setUp(which == 1);
      for (int k = 0; k < plan.warmFrames; ++k) frame();
      round[which].clear();
      for (int k = 0; k < plan.frames; ++k) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        times[which].push_back(ms);
        round[which].push_back(ms);
      }
    }
    const double a = Median(round[0]), b = Median(round[1]);
    if (a > 0) ratios.push_back(b / a);
  }
  return {Median(times[0]), Median(times[1]), Median(ratios)};
}

}  // namespace bench
