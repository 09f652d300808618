#include <benchmark/benchmark.h>

#include "tests/support/UserFolders.h"

// Benchmarks run the engine like the tests do: in folders of their own, never the player's.
int main(int argc, char** argv) {
  engine::test::RedirectUserFolders();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
