#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/runtime/Engine.h"

namespace {
int tag;
}

TEST(QuitRequest, RaisedOnceBeforeTheLoopStops) {
  auto& eng = engine::Engine::Get();
  eng.Reset();
  std::vector<int> seen;  // frames run when each request was raised
  int frames = 0;
  engine::Runtime::OnQuitRequested().Add(engine::HandlerKey::Tagged(&tag, &tag), [&] {
    // The loop has not stopped yet: the flag is up, and nothing has torn the run down.
    EXPECT_TRUE(engine::Runtime::QuitRequested());
    seen.push_back(frames);
  });
  eng.Run([&] {
    if (++frames == 3) {
      engine::Runtime::Quit();
      engine::Runtime::Quit();  // a second request (Ctrl+Q after the close) raises nothing
    }
    return frames > 10;
  });
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(seen, std::vector<int>{3});

  // After a reset the next run may be asked to quit again.
  eng.Reset();
  EXPECT_FALSE(engine::Runtime::QuitRequested());
  engine::Runtime::Quit();
  EXPECT_EQ(seen.size(), 2u);
  engine::Runtime::OnQuitRequested().Remove(engine::HandlerKey::Tagged(&tag, &tag));
  eng.Reset();
}
