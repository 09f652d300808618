#pragma once
// A fresh engine plus the game core's process-wide state put back: no clock handlers,
// clock flags on, an empty dispatcher queue.
#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::test {

class CoreFixture : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Strideon::Systems::Clock::ResetForTests();
    Utils::MainThreadDispatcher::ClearForTests();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Strideon::Systems::Clock::ResetForTests();
    Utils::MainThreadDispatcher::ClearForTests();
  }
};

}  // namespace Varnholt::test
