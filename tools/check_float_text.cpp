// check_float_text [threads]: every one of the 2^32 bit patterns of a 32-bit float
// through ShortestFloatText and FloatText (the saves' JsonUtil text); prints each
// difference (the first 20) and the count, and exits 1 if there is any. Takes a few
// minutes; not part of the test suite, which checks a large sample and the edge forms.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/serial/FloatText.h"
#include "engine/serial/ShortestFloat.h"

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 4;
  if (threads == 0 || threads > 64) {
    std::fprintf(stderr, "usage: check_float_text [threads 1-64]\n");
    return 2;
  }
  std::atomic<uint64_t> checked{0}, differences{0};
  std::mutex printing;
  auto work = [&](unsigned index) {
    uint64_t seen = 0;
    // Interleaved slices of 2^16 patterns, so every thread gets some of each kind.
    for (uint64_t slice = index; slice < (uint64_t{1} << 16); slice += threads) {
      for (uint64_t low = 0; low < (uint64_t{1} << 16); ++low) {
        const uint32_t bits = static_cast<uint32_t>(slice << 16 | low);
        float f;
        std::memcpy(&f, &bits, 4);
        if (!std::isfinite(f)) continue;
        char a[engine::kFloatTextCapacity], b[engine::kFloatTextCapacity];
        const std::size_t na = engine::ShortestFloatText(f, a), nb = engine::FloatText(f, b);
        ++seen;
        if (na != nb || std::memcmp(a, b, na) != 0) {
          if (differences.fetch_add(1) < 20) {
            std::lock_guard lock(printing);
            std::printf("0x%08x: %.*s, FloatText %.*s\n", bits, static_cast<int>(na), a, static_cast<int>(nb), b);
          }
        }
      }
    }
    checked += seen;
  };
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work, i);
  for (auto& t : pool) t.join();
  std::printf("%llu finite floats checked, %llu differences\n", static_cast<unsigned long long>(checked.load()),
              static_cast<unsigned long long>(differences.load()));
  return differences.load() ? 1 : 0;
}
