#pragma once
// A fresh engine per test: no objects, no routines, time at zero, preferences in a
// temporary file, assets from the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/time/Time.h"

namespace engine::test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs `n` frames of `dt` seconds each.
  void Frames(int n, float dt = 1.0f / 60.0f);
  // A temporary folder that lives as long as the test.
  const std::filesystem::path& TempDir() const { return tempDir_; }

 private:
  std::filesystem::path tempDir_;
};

}  // namespace engine::test
