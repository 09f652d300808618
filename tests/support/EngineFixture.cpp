#include "tests/support/EngineFixture.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace engine::test {

void EngineFixture::SetUp() {
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
  Time::SetManualRealtime(true);
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // One flat directory per test: parameterised names carry '/', which would nest it
  // and leave the parent behind after the clean-up.
  std::string name = "strideon-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  tempDir_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(tempDir_);
  std::filesystem::create_directories(tempDir_);
  Preferences::SetPath((tempDir_ / "preferences.json").string());
  Assets::SetRoot("");
}

void EngineFixture::TearDown() {
  Engine::Get().Reset();
  Time::SetManualRealtime(false);
  std::error_code ec;
  std::filesystem::remove_all(tempDir_, ec);
}

void EngineFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    Time::AdvanceManualRealtime(dt);
    Engine::Get().RunFrame(dt);
  }
}

}  // namespace engine::test
