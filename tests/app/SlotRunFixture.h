#pragma once
// Whole headless runs through a save slot, each as a fresh process would make it, with the
// data folder (XDG_DATA_HOME) in the test's temporary folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "game/input/InputControllers.h"
#include "game/persistence/GamesService.h"
#include "game/core/MainThreadDispatcher.h"
#include "tests/support/SaveFixture.h"

namespace strideon::app {

class SlotRunFixture : public engine::test::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    const char* old = std::getenv("XDG_DATA_HOME");
    oldData_ = old ? old : "";
    hadData_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", (TempDir() / "xdg-data").c_str(), 1);
  }
  void TearDown() override {
    if (hadData_)
      ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    ResetGame();
    SaveFixture::TearDown();
  }
  // What a fresh process starts without; a fixture adds its own.
  virtual void ResetGame() {
    engine::InputSystem::Get().Reset();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
  }
  // One run of `o` (headless, reporting) after a fresh start; the exit code in `rc`.
  nlohmann::json RunFresh(Options o, int& rc) {
    Varnholt::Strideon::IO::SaveSystem::ResetForTests();
    Varnholt::Strideon::IO::GamesService::ResetToDefault();
    // A hand-back the last run queued (a replay written at its end) dies with that process.
    Varnholt::Utils::MainThreadDispatcher::ClearForTests();
    ResetGame();
    o.headless = true;
    o.report = true;
    testing::internal::CaptureStdout();
    rc = strideon::app::Run(o);
    const std::string out = testing::internal::GetCapturedStdout();
    return nlohmann::json::parse(out);
  }
  std::filesystem::path DataFolder() const { return TempDir() / "xdg-data" / "strideon"; }

  std::string oldData_;
  bool hadData_ = false;
};

}  // namespace strideon::app
