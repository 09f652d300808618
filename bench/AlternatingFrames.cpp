#include "bench/AlternatingFrames.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {
namespace {

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  return v[mid];
}

}  // namespace

AlternatingTimes TimeAlternating(const std::function<void(bool)>& setUp, const std::function<void()>& frame,
                                 Alternation plan) {
  std::vector<double> times[2];
  for (int round = 0; round < plan.rounds; ++round)
    for (int which = 0; which < 2; ++which) {
      setUp(which == 1);
      for (int k = 0; k < plan.warmFrames; ++k) frame();
      for (int k = 0; k < plan.frames; ++k) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        times[which].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
    }
  return {Median(times[0]), Median(times[1])};
}

}  // namespace bench
