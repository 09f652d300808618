#pragma once
// A fresh save system per test: data folder in the test's temporary folder, no current
// slot, no store, and either no games service or a scripted one.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveStore.h"
#include "game/persistence/SaveSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeGamesService.h"

namespace engine::test {

class SaveFixture : public EngineFixture {
 protected:
  using SaveSystem = Varnholt::Strideon::IO::SaveSystem;
  using SaveStore = Varnholt::Strideon::IO::SaveStore;

  void SetUp() override;
  void TearDown() override;
  // Runs the worker's jobs and the main-thread hand-backs until nothing is left.
  void Settle();
  std::string DataDir() const { return (TempDir() / "data").string(); }
  std::string SaveFile() const { return DataDir() + "/save"; }
  // Installs a scripted service (none is installed otherwise).
  FakeGamesService& UseFake();
  // Writes a slot with the given values straight into the store (and commits).
  void StoreSlot(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values,
                 float playtime, const std::string& timestamp);

  std::shared_ptr<FakeGamesService> fake_;
};

}  // namespace engine::test
