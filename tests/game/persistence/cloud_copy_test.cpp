/*
 * Checks how the local save store and a cloud copy of it settle which one is kept, with play time
 * as the yardstick. Prepare commits a local save to disk, builds a second store whose slot has
 * another "who" value, resets the save system and hands that second store to a fake games service.
 * LoadMetadata then makes the store again and so starts the fetch, while a commit goes the other
 * way and offers the file to the cloud. Settle follows the asynchronous steps before their results
 * are checked.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::IO::DataSource;
using Varnholt::Strideon::IO::SavedGameRequestStatus;
using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// vector, not as an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class CloudCopy : public SaveFixture {
 protected:
  // A save file whose map records `local` seconds, a cloud copy that records `cloud`;
  // the store is not made yet.
  FakeGamesService& Prepare(float local, double cloud) {
    // No games service is installed while the local file is written, so this commit has no cloud
    // to reach.
    Varnholt::Strideon::IO::GamesService::Install(nullptr);
    StoreSlot("SLOT0001", {{"who", "local"}}, local, "01/01/2024 00:00:00");
    SaveStore::Commit();
    Settle();
    // The cloud's own store: the same slot with other values.
    SaveStore::Entries cloudEntries;
    {
      SaveSystem::Save slot;
      slot.Key = "SLOT0001";
      slot.Owner = SaveSystem::OwnerKey();
      slot.Data.Set("who", "cloud");
      std::vector<uint8_t> b;
      EXPECT_TRUE(SaveSystem::EncodeSave(slot, b));
      cloudEntries.Add("/SLOT0001", engine::io::Base64Encode(b));
      SaveSystem::MetadataMap map;
      SaveSystem::SaveMetadata meta;
      meta.Key = "SLOT0001";
      meta.Playtime = static_cast<float>(cloud);
      map.Add("SLOT0001", meta);
      EXPECT_TRUE(SaveSystem::EncodeMetadata(map, b));
      cloudEntries.Add(SaveSystem::MetadataStoreKey(), engine::io::Base64Encode(b));
    }
    // Drops the store held in memory, so the next load has to build it from the file, this time
    // with the fake in place. The data path is set again after the reset.
    SaveSystem::ResetForTests();
    SaveSystem::SetDataPath(DataDir());
    FakeGamesService& fake = UseFake();
    // The service reports the play time apart from the data, so a test can change one without the
    // other.
    fake.cloudSeconds = cloud;
    fake.cloudData = SaveStore::EncodeFile(cloudEntries);
    // Makes SLOT0001 the current slot, the one a successful fetch is expected to read again.
    SaveSystem::NewSave("SLOT0001");
    return fake;
  }
  // What the slot holds after the start-up fetch has settled and the slot is read.
  std::string WhoAfterStart() {
    SaveSystem::LoadMetadata(nullptr);  // makes the store, which hands over the fetch
    Settle();
    EXPECT_TRUE(SaveStore::FetchSettled());
    SaveSystem::LoadSave("SLOT0001", nullptr);
    Settle();
    // The default "none" tells a slot that was not read from one holding "local" or "cloud".
    return SaveSystem::GetString("who", "none");
  }
};

// 100 s in the cloud beat 90 s here. LoadSave is not called, as WhoAfterStart would do, because
// the reload has to come from the fetch itself.
TEST_F(CloudCopy, AFetchWithMorePlayTimeReplacesTheStoreAndReloadsTheSlot) {
  FakeGamesService& fake = Prepare(90, 100);
  const auto localFile = ReadAll(SaveFile());
  SaveSystem::LoadMetadata(nullptr);
  Settle();
  EXPECT_EQ(SaveSystem::GetString("who", "none"), "cloud") << "the current slot was read again";
  EXPECT_EQ(fake.reads, 1);
  EXPECT_EQ(fake.sources, (std::vector<DataSource>{DataSource::ReadNetworkOnly}));
  EXPECT_EQ(ReadAll(SaveFile() + ".before-cloud"), localFile);
  EXPECT_EQ(ReadAll(SaveFile()), localFile) << "the file changes only at the next commit";
}

// A tie at 100 s keeps the local store. The copy is opened to learn its play time, but its data is
// not read.
TEST_F(CloudCopy, AFetchWithoutMorePlayTimeReadsNothing) {
  FakeGamesService& fake = Prepare(100, 100);
  EXPECT_EQ(WhoAfterStart(), "local");
  EXPECT_EQ(fake.opens, 1);
  EXPECT_EQ(fake.reads, 0);
}

// Each case has 100 s in the cloud against 90 s here, so play time alone would favour the cloud
// and only the failure can keep "local".
TEST_F(CloudCopy, FailuresOfTheFetchChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(FakeGamesService&)> script;
  } cases[] = {
      {"open fails", [](FakeGamesService& f) { f.openStatus = SavedGameRequestStatus::TimeoutError; }},
      {"read fails", [](FakeGamesService& f) { f.readStatus = SavedGameRequestStatus::InternalError; }},
      {"no client", [](FakeGamesService& f) { f.signedIn = false; }},
      {"garbage", [](FakeGamesService& f) { f.cloudData = {1, 2, 3, 4, 5}; }},
      {"empty", [](FakeGamesService& f) { f.cloudData.clear(); }},
      {"cut short", [](FakeGamesService& f) { f.cloudData.resize(f.cloudData.size() - 2); }},
  };
  for (auto& c : cases) {
    // Every case starts from an empty directory, so no save or ".before-cloud" file of the case
    // before can sway the checks.
    SaveSystem::ResetForTests();
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    SaveSystem::SetDataPath(DataDir());
    // The script alters the fake after Prepare has filled it and before WhoAfterStart sets off the
    // fetch.
    c.script(Prepare(90, 100));
    EXPECT_EQ(WhoAfterStart(), "local") << c.what;
    EXPECT_FALSE(std::filesystem::exists(SaveFile() + ".before-cloud")) << c.what;
  }
}

TEST_F(CloudCopy, ALateAnswerIsWeighedAgainstTheStoreAsItIsThen) {
  FakeGamesService& fake = Prepare(90, 100);
  // The fetch's answer is held back, so the store can grow while the request is open. At the start
  // 90 s would lose to 100 s; with the second slot the total is 120 s, and the late answer is
  // turned down.
  fake.holdCallbacks = true;
  SaveSystem::LoadMetadata(nullptr);
  Settle();
  // Meanwhile the player plays on and saves 30 s more.
  StoreSlot("SLOT0002", {}, 30, "01/02/2024 00:00:00");
  fake.holdCallbacks = false;
  fake.Release();
  Settle();
  EXPECT_EQ(fake.reads, 0);
  SaveSystem::LoadSave("SLOT0001", nullptr);
  Settle();
  EXPECT_EQ(SaveSystem::GetString("who", "none"), "local");
}

TEST_F(CloudCopy, ACommitReplacesTheCloudCopyOnlyWithAtLeastItsPlayTime) {
  struct Case {
    double cloud;
    float local;
    bool replaced;
  } cases[] = {{120, 100, false}, {100, 100, true}, {50, 100, true}};
  for (const Case& c : cases) {
    SaveSystem::ResetForTests();
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    SaveSystem::SetDataPath(DataDir());
    // With 0 s in the cloud the start-up fetch has nothing to gain. The play time under test is
    // set only afterwards, so it bears on the commit alone.
    FakeGamesService& fake = Prepare(c.local, 0);  // the start-up fetch reads nothing
    SaveSystem::LoadMetadata(nullptr);
    Settle();
    ASSERT_EQ(fake.reads, 0);
    fake.cloudSeconds = c.cloud;
    // Marker bytes that differ from the save file, so a copy left alone can be told from a
    // replaced one.
    const std::vector<uint8_t> before = {7, 7, 7};
    fake.cloudData = before;
    // Forgets the start-up open, leaving the commit's own source as the one entry to compare.
    fake.sources.clear();
    SaveStore::Commit();
    Settle();
    EXPECT_EQ(fake.sources, (std::vector<DataSource>{DataSource::ReadCacheOrNetwork}));
    EXPECT_EQ(fake.commits, c.replaced ? 1 : 0) << c.cloud << " vs " << c.local;
    if (c.replaced) {
      EXPECT_EQ(fake.cloudSeconds, c.local);
      EXPECT_EQ(fake.cloudData, ReadAll(SaveFile())) << "the copy is the file byte for byte";
    } else {
      EXPECT_EQ(fake.cloudData, before);
    }
  }
}

// The tie at 100 s goes to the unmerged version; with 100 s against 90 s the original wins.
TEST_F(CloudCopy, ConflictsGoToTheUnmergedVersionUnlessItHasLessPlayTime) {
  struct Case {
    double original, unmerged;
    bool unmergedChosen;
  } cases[] = {{100, 100, true}, {90, 100, true}, {100, 90, false}};
  for (const Case& c : cases) {
    FakeGamesService& fake = UseFake();
    fake.offerConflict = true;
    fake.conflictOriginal.Filename = "original";
    fake.conflictOriginal.TotalTimePlayedSeconds = c.original;
    fake.conflictUnmerged.Filename = "unmerged";
    fake.conflictUnmerged.TotalTimePlayedSeconds = c.unmerged;
    LogCapture log;
    SaveStore::Commit();
    Settle();
    // Must hold before chosen is dereferenced below.
    ASSERT_TRUE(fake.chosen);
    EXPECT_EQ(fake.chosen->Filename, c.unmergedChosen ? "unmerged" : "original");
    EXPECT_TRUE(log.Contains(c.unmergedChosen ? "chose unmerged" : "chose original"));
    EXPECT_TRUE(log.Contains("original: " + std::to_string(static_cast<int>(c.original))));
    EXPECT_TRUE(log.Contains("calling open saved game from Commit()"));
  }
}

TEST_F(CloudCopy, WithoutASignedInPlayerSavesStillWriteTheFile) {
  FakeGamesService& fake = UseFake();
  fake.signedIn = false;
  SaveSystem::NewSave("AB12CD34");
  SaveSystem::SaveGame(false, nullptr);
  Settle();
  EXPECT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(fake.opens, 0);
}

}  // namespace
}  // namespace engine::test
