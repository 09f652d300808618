/*
 * Four worker threads and the main thread each read the same JSON text into an object and write it
 * back 50 times, and each result must equal the text made before the threads started.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/math/Math.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/JsonUtil.h"
#include "game/core/SerializableDictionary.h"

using Varnholt::Utils::JsonUtil;
using Varnholt::Utils::SerializableDictionary;

namespace {

struct Ghost {
  std::string Task = "Eval_0001";
  std::vector<engine::Vec3> Positions;
  SerializableDictionary<std::string, std::string> Tags;
  void Visit(engine::FieldVisitor& v) {
    v.Field("Task", Task);
    v.Field("Positions", Positions);
    v.Field("Tags", Tags);
  }
};

// Worker threads read and write through the facade while the main thread does too.
TEST(JsonUtilThreaded, WorkersAndTheMainThreadShareTheFacade) {
  Ghost g;
  for (int i = 0; i < 20; ++i) g.Positions.push_back({i * 0.5f, 1.0f, -i * 0.25f});
  g.Tags.Add("owner", "player");
  const std::string expected = JsonUtil::Serialize(g, false);
  // One counter per thread, the last for the main thread, so no two threads write the same element
  // and no lock is needed.
  std::vector<int> ok(5, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i)
        ok[t] += JsonUtil::Serialize(JsonUtil::Deserialize<Ghost>(expected), false) == expected;
    });
  for (int i = 0; i < 50; ++i) ok[4] += JsonUtil::Serialize(JsonUtil::Deserialize<Ghost>(expected), false) == expected;
  // The counters may be read only after the joins.
  for (auto& t : threads) t.join();
  for (int n : ok) EXPECT_EQ(n, 50);
}

}  // namespace
