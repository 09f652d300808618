// Loading a scene file of N objects: parsing its text and building the objects, their
// components and the references between them (awake and enable hooks included).
// Groups of ten objects (a root and nine children); every object holds one component
// whose two references point to the next object and to the first one.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"

namespace {

class BenchLink : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("BenchLink")
  engine::Ref<engine::GameObject> Next;
  engine::Ref<engine::GameObject> First;
  float Weight = 0;
  void Visit(engine::FieldVisitor& v) override {
    v.Field("Next", Next);
    v.Field("First", First);
    v.Field("Weight", Weight);
  }
};
STRIDEON_COMPONENT(BenchLink, "BenchLink");

std::string ObjectText(int64_t i, int64_t n) {
  std::string s = "{\"id\": " + std::to_string(2 * i + 1) + ", \"name\": \"Object " + std::to_string(i) +
                  "\", \"position\": [1, 2, 3], \"rotation\": [0, 90, 0], \"components\": [{\"type\": \"BenchLink\", \"id\": " +
                  std::to_string(2 * i + 2) + ", \"fields\": {\"Next\": {\"ref\": " + std::to_string(2 * ((i + 1) % n) + 1) +
                  "}, \"First\": {\"ref\": 1}, \"Weight\": 0.5}}]";
  return s;
}

std::string SceneText(int64_t n) {
  std::string s = "{\"objects\": [";
  for (int64_t i = 0; i < n; i += 10) {
    if (i) s += ",";
    s += ObjectText(i, n) + ", \"children\": [";
    for (int64_t k = i + 1; k < i + 10 && k < n; ++k) {
      if (k > i + 1) s += ",";
      s += ObjectText(k, n) + "}";
    }
    s += "]}";
  }
  return s + "]}";
}

void SceneLoad(benchmark::State& state) {
  const std::string text = SceneText(state.range(0));
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  for (auto _ : state) {
    // As scenes load: the text read and built, the read entries freed before it returns.
    auto roots = engine::SceneFile::Load(text, "bench.json", engine::SceneManager::ActiveScene());
    benchmark::DoNotOptimize(roots.data());
    state.PauseTiming();
    engine::Engine::Get().Reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SceneLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
