/*
 * Isolates the save system per test by resetting its static state on both sides of the test, and
 * can seed a stored slot without going through a game save.
 */
#include "tests/support/SaveFixture.h"

namespace engine::test {

void SaveFixture::SetUp() {
  // Comes first because DataDir() lies inside the temporary folder made here.
  EngineFixture::SetUp();
  SaveSystem::ResetForTests();
  Varnholt::Utils::MainThreadDispatcher::ClearForTests();
  Varnholt::Strideon::IO::GamesService::Install(nullptr);
  std::filesystem::create_directories(DataDir());
  SaveSystem::SetDataPath(DataDir());
}

void SaveFixture::TearDown() {
  // Pending jobs must finish before the state and folder they use go away.
  Settle();
  SaveSystem::ResetForTests();
  Varnholt::Utils::MainThreadDispatcher::ClearForTests();
  Varnholt::Strideon::IO::GamesService::ResetToDefault();
  fake_.reset();
  EngineFixture::TearDown();
}

// Fails the test if work is still pending after 20 seconds.
void SaveFixture::Settle() { ASSERT_TRUE(SaveSystem::DrainAtQuit(std::chrono::seconds(20))); }

FakeGamesService& SaveFixture::UseFake() {
  fake_ = std::make_shared<FakeGamesService>();
  Varnholt::Strideon::IO::GamesService::Install(fake_);
  return *fake_;
}

void SaveFixture::StoreSlot(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values,
                            float playtime, const std::string& timestamp) {
  SaveSystem::Save slot;
  slot.Key = key;
  slot.Owner = SaveSystem::OwnerKey();
  for (auto& [k, v] : values) slot.Data.Set(k, v);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SaveSystem::EncodeSave(slot, bytes));
  SaveStore::Write("/" + key, bytes);
  // Starting from the stored metadata keeps the entries of slots written earlier.
  auto map = SaveSystem::StoredMetadata();
  SaveSystem::SaveMetadata meta;
  meta.Key = key;
  meta.Playtime = playtime;
  meta.Timestamp = timestamp;
  map.Set(key, meta);
  ASSERT_TRUE(SaveSystem::EncodeMetadata(map, bytes));
  SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
}

}  // namespace engine::test
