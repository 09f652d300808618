/*
 * Checks the slot operations of SaveSystem (load, save, delete and the metadata list) together
 * with the file that SaveStore commits. Entries are often planted straight in the store, a request
 * is run through a helper that also checks its callback, and the outcome is read from the current
 * slot, the stored map or the file on disk. Resetting SaveSystem and setting the data path again
 * stands for a new process, so what is read after that comes from disk. The later tests damage the
 * file or make single file calls fail.
 */
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "game/core/JsonUtil.h"
#include "game/persistence/RecordCodec.h"
#include "tests/support/FaultyFileLayer.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::IO::EncodeRecordText;
using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;
using Varnholt::Utils::MainThreadDispatcher;

// A missing file reads as empty, the same as a file of no bytes, so the tests check existence or
// decode the result.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SaveSlots : public SaveFixture {
 protected:
  // Runs `start` with a callback and checks it ran exactly once, on this thread, after
  // the request's job.
  template <class F>
  void RunsItsCallbackOnce(F start) {
    // The callback counts into this stack frame, so the request has to be settled before the
    // helper returns. Checking for 0 first and 1 afterwards catches a callback run inside the
    // call, one run twice and one never run.
    int calls = 0;
    const auto mainThread = std::this_thread::get_id();
    start([&] {
      ++calls;
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    Settle();
    EXPECT_EQ(calls, 1);
  }
  void SaveNow(bool preview = false) {
    RunsItsCallbackOnce([&](auto cb) { SaveSystem::SaveGame(preview, cb); });
  }
  // Keys in the map's own order, which is what the ordering test compares.
  std::vector<std::string> MetadataKeys() {
    std::vector<std::string> keys;
    for (auto& [k, m] : SaveSystem::Metadata()) keys.push_back(k);
    return keys;
  }
};

// What LoadSave makes of each kind of stored entry.
TEST_F(SaveSlots, LoadSaveTable) {
  StoreSlot("VALID001", {{"x", "1"}}, 5, "01/01/2024 00:00:00");
  // Bytes that are no text (odd length), and text that is no JSON.
  SaveStore::Write("/ODDBYTES", {1, 2, 3});
  std::vector<uint8_t> bytes;
  // Encoded under the key this slot is read with, so the text decodes properly and the load fails
  // only at the JSON step.
  ASSERT_TRUE(EncodeRecordText("not json", SaveSystem::OwnerKey() + "NOTJSON1", bytes));
  SaveStore::Write("/NOTJSON1", bytes);
  // Written by someone else.
  SaveSystem::Save foreign;
  // A well-formed record under its own key; only the owner is wrong.
  foreign.Key = "FOREIGN1";
  foreign.Owner = "0000";
  foreign.Data.Set("x", "1");
  ASSERT_TRUE(SaveSystem::EncodeSave(foreign, bytes));
  SaveStore::Write("/FOREIGN1", bytes);
  // A metadata map stored where a slot belongs.
  ASSERT_TRUE(EncodeRecordText(Varnholt::Utils::JsonUtil::Serialize(SaveSystem::MetadataMap{}, false),
                               SaveSystem::OwnerKey() + "OTHERTYP", bytes));
  SaveStore::Write("/OTHERTYP", bytes);

  struct Case {
    const char* key;
    bool loaded;
  } cases[] = {{"ABSENT01", false}, {"ODDBYTES", false}, {"NOTJSON1", false},
               {"FOREIGN1", false}, {"OTHERTYP", false}, {"VALID001", true}};
  // Each round starts from a current slot that holds a value. A load that fails still makes the
  // requested key current and leaves the slot without the old data, so "left" has to be gone in
  // every case, loaded or not.
  for (const Case& c : cases) {
    SaveSystem::NewSave("PREVIOUS");
    SaveSystem::SetString("left", "over");
    RunsItsCallbackOnce([&](auto cb) { SaveSystem::LoadSave(c.key, cb); });
    EXPECT_EQ(SaveSystem::CurrentKey(), c.key);
    EXPECT_EQ(SaveSystem::HasKey("x"), c.loaded) << c.key;
    EXPECT_FALSE(SaveSystem::HasKey("left")) << c.key;
  }
}

TEST_F(SaveSlots, InvalidKeysAreRefusedButTheCallbackStillRuns) {
  SaveSystem::NewSave("KEEPME01");
  LogCapture log;
  // A path, a key that is too short, one of eight characters with a slash, one of nine characters,
  // and an empty one.
  for (const char* key : {"../save", "abc", "AB12CD3/", "AB12CD345", ""}) {
    RunsItsCallbackOnce([&](auto cb) { SaveSystem::LoadSave(key, cb); });
    RunsItsCallbackOnce([&](auto cb) { SaveSystem::DeleteSave(key, cb); });
  }
  // Unlike a load that finds nothing, a refused key does not change the current slot.
  EXPECT_EQ(SaveSystem::CurrentKey(), "KEEPME01");
  EXPECT_TRUE(log.Contains("refused slot key '../save'"));
  EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "a refused request writes nothing";
}

TEST_F(SaveSlots, AMapWithMismatchedListsADuplicateKeyOrABadNumberFailsAsAWhole) {
  // One value for two keys, the same key twice, and a width out of range. None of them may give a
  // partly filled map.
  for (const char* json : {R"({"keys":["AAAAAAAA","BBBBBBBB"],"values":[{"Key":"AAAAAAAA"}]})",
                           R"({"keys":["AAAAAAAA","AAAAAAAA"],"values":[{"Key":"AAAAAAAA"},{"Key":"AAAAAAAA"}]})",
                           // A size no int holds (found by fuzzing).
                           R"({"keys":["AAAAAAAA"],"values":[{"PreviewImageWidth":1.52694e+32}]})"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeRecordText(json, SaveSystem::OwnerKey(), bytes));
    EXPECT_FALSE(SaveSystem::DecodeMetadata(bytes)) << json;
    // The same bytes are then put in the store, so the load path is tested as well: it ends with
    // an empty list, and the callback still comes.
    SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
    RunsItsCallbackOnce([](auto cb) { SaveSystem::LoadMetadata(cb); });
    EXPECT_EQ(SaveSystem::Metadata().Count(), 0);
  }
  // Rows under keys outside the rules are dropped, the others kept.
  std::vector<uint8_t> bytes;
  // Empty row objects are accepted. "TimeAttack" is a valid key although it is longer than the
  // eight characters of the other slots, so two of the three rows remain.
  ASSERT_TRUE(EncodeRecordText(R"({"keys":["AAAAAAAA","../x","TimeAttack"],"values":[{},{},{}]})",
                               SaveSystem::OwnerKey(), bytes));
  auto map = SaveSystem::DecodeMetadata(bytes);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->Count(), 2);
  EXPECT_FALSE(map->ContainsKey("../x"));
}

TEST_F(SaveSlots, LoadMetadataOrdersByTimestampTextAttachesPreviewsAndNeverStoresThem) {
  // Timestamps are compared as month-first text in ascending order, not as dates. "01/01/2024"
  // comes before "06/01/2024" and "12/31/2023" comes last, although it is the oldest. The two
  // equal ones keep their stored order.
  StoreSlot("DEC31AAA", {}, 1, "12/31/2023 23:00:00");
  StoreSlot("JAN01AAA", {}, 1, "01/01/2024 09:00:00");
  StoreSlot("SAMEAAA1", {}, 1, "06/01/2024 10:00:00");
  StoreSlot("SAMEAAA2", {}, 1, "06/01/2024 10:00:00");
  // A preview of the right size and one of the wrong size.
  auto map = SaveSystem::StoredMetadata();
  // A picture needs width times height times 4 bytes: 1 by 2 needs 8, which is what gets stored,
  // while 2 by 2 needs 16 and only 3 are there.
  map.Find("JAN01AAA")->PreviewImageWidth = 1;
  map.Find("JAN01AAA")->PreviewImageHeight = 2;
  map.Find("DEC31AAA")->PreviewImageWidth = 2;
  map.Find("DEC31AAA")->PreviewImageHeight = 2;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(SaveSystem::EncodeMetadata(map, bytes));
  SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
  SaveStore::Write("/JAN01AAA_preview", {1, 2, 3, 4, 5, 6, 7, 8});
  SaveStore::Write("/DEC31AAA_preview", {1, 2, 3});

  RunsItsCallbackOnce([](auto cb) { SaveSystem::LoadMetadata(cb); });
  EXPECT_EQ(MetadataKeys(), (std::vector<std::string>{"JAN01AAA", "SAMEAAA1", "SAMEAAA2", "DEC31AAA"}));
  auto loaded = SaveSystem::Metadata();
  EXPECT_EQ(loaded.Get("JAN01AAA").PreviewImage, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(loaded.Get("DEC31AAA").PreviewImage.empty()) << "3 bytes are no 2x2 picture";

  // A save writes the map again: without pictures, and the listed order is the stored one.
  SaveSystem::NewSave("JAN01AAA");
  SaveNow();
  // Metadata() holds the list with its pictures attached, StoredMetadata() reads what the store
  // keeps. The save went through the first, so this shows that the pictures were stripped on the
  // way.
  for (auto& [k, m] : SaveSystem::StoredMetadata()) EXPECT_TRUE(m.PreviewImage.empty()) << k;
}

TEST_F(SaveSlots, SaveGameWritesSlotMapAndFileAndASaveWithoutPreviewKeepsTheOldOne) {
  SaveSystem::NewSave("AB12CD34");
  SaveSystem::SetString("windowStates", "w");
  // Planted by hand, so that a save without a preview has an older picture it could wrongly remove
  // or replace.
  SaveStore::Write("/AB12CD34_preview", {9, 9, 9, 9});
  SaveNow(false);
  EXPECT_EQ(SaveSystem::LastSaveStatus(), "ok");
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));

  // A fresh process reads it all back from the file.
  SaveSystem::ResetForTests();
  SaveSystem::SetDataPath(DataDir());
  RunsItsCallbackOnce([](auto cb) { SaveSystem::LoadMetadata(cb); });
  RunsItsCallbackOnce([](auto cb) { SaveSystem::LoadSave("AB12CD34", cb); });
  EXPECT_EQ(SaveSystem::GetString("windowStates", ""), "w");
  // The test never set this value, so it is there without the caller's doing.
  EXPECT_TRUE(SaveSystem::HasKey("playTime"));
  EXPECT_EQ(SaveSystem::CurrentSave().Owner, SaveSystem::OwnerKey());
  auto meta = SaveSystem::Metadata().Get("AB12CD34");
  // The row describes the latest save, which had no picture, so its size is 0 even though the old
  // bytes are still stored.
  EXPECT_EQ(meta.PreviewImageWidth, 0);
  EXPECT_EQ(meta.PreviewImageHeight, 0);
  EXPECT_EQ(meta.CurrentTask, "Task 0: ");
  // The length of a timestamp such as "05/16/2024 16:46:05": ten for the date, one space, eight
  // for the time.
  EXPECT_EQ(meta.Timestamp.size(), 19u);
  EXPECT_EQ(*SaveStore::Read("/AB12CD34_preview"), (std::vector<uint8_t>{9, 9, 9, 9}));
}

// A slot saved last without a picture lists none; the older picture left in the store is no
// fault of the file and is not reported as one.
TEST_F(SaveSlots, ASlotSavedWithoutAPictureListsNoneAndWarnsOfNothing) {
  SaveSystem::NewSave("AB12CD34");
  // Sixteen bytes cannot match the 0 by 0 size that the save lists. That mismatch is expected here
  // and must not lead to a warning about the preview.
  SaveStore::Write("/AB12CD34_preview", std::vector<uint8_t>(16, 7));
  SaveNow(false);
  LogCapture log;
  RunsItsCallbackOnce([](auto cb) { SaveSystem::LoadMetadata(cb); });
  EXPECT_TRUE(SaveSystem::Metadata().Get("AB12CD34").PreviewImage.empty());
  EXPECT_FALSE(log.Contains("preview"));
}

TEST_F(SaveSlots, SaveGameWritesTheSlotAsItWasWhenCalled) {
  SaveSystem::NewSave("AAAAAAAA");
  SaveSystem::SetString("who", "A");
  int done = 0;
  // The request is still waiting when the current slot changes below, so it has to work on the
  // slot's contents from this moment. If it read the current slot later, it would store B's data.
  SaveSystem::SaveGame(false, [&] { ++done; });
  SaveSystem::NewSave("BBBBBBBB");
  SaveSystem::SetString("who", "B");
  Settle();
  EXPECT_EQ(done, 1);
  RunsItsCallbackOnce([](auto cb) { SaveSystem::LoadSave("AAAAAAAA", cb); });
  EXPECT_EQ(SaveSystem::GetString("who", ""), "A");
  // Slot B was only made current and never saved, so nothing of it may reach the store.
  EXPECT_FALSE(SaveStore::Exists("/BBBBBBBB"));
}

TEST_F(SaveSlots, DeletingAnUnknownKeyStillRewritesTheMapAndCommits) {
  StoreSlot("KEEPAAAA", {}, 3, "01/01/2024 00:00:00");
  // The key has a valid form but no entry, so this is not refused like a malformed key; the
  // request runs to its commit.
  RunsItsCallbackOnce([](auto cb) { SaveSystem::DeleteSave("NOTSTORE", cb); });
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(SaveSystem::StoredMetadata().Count(), 1);

  SaveStore::Write("/KEEPAAAA_preview", {1, 2, 3, 4});
  // Makes the slot current before it is deleted, to show that deleting touches the stored entries
  // and the map row but does not switch slots.
  SaveSystem::NewSave("KEEPAAAA");
  RunsItsCallbackOnce([](auto cb) { SaveSystem::DeleteSave("KEEPAAAA", cb); });
  EXPECT_FALSE(SaveStore::Exists("/KEEPAAAA"));
  EXPECT_FALSE(SaveStore::Exists("/KEEPAAAA_preview"));
  EXPECT_EQ(SaveSystem::StoredMetadata().Count(), 0);
  EXPECT_EQ(SaveSystem::CurrentKey(), "KEEPAAAA") << "the current slot stays";
}

TEST_F(SaveSlots, DeleteSaveRemovesEveryReplayOfThatSlotOnly) {
  auto touch = [&](const std::string& name) { std::ofstream(DataDir() + "/" + name) << "r"; };
  for (const char* name : {"AB12CD34_replay_T1", "AB12CD34_replay_T2", "AB12CD34_replay_T3", "AB12CD34_replay_Eval_0007",
                           "ZZ12CD34_replay_T1", "AB12CD34_replayT1", "AB12CD34_replay_T 1"})
    touch(name);
  touch("x");
  // Only T1 and T2 are both listed and present. T3 and Eval_0007 go as well because their names
  // have the slot's replay form, while a missing underscore or a space in the code keeps a file
  // out of it.
  RunsItsCallbackOnce([](auto cb) { SaveSystem::DeleteSave("AB12CD34", {"T1", "T2", "../x", "T 4"}, cb); });
  for (const char* gone : {"AB12CD34_replay_T1", "AB12CD34_replay_T2", "AB12CD34_replay_T3", "AB12CD34_replay_Eval_0007"})
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "/" + gone)) << gone << ": a replay of the slot, listed or not";
  for (const char* kept : {"ZZ12CD34_replay_T1", "AB12CD34_replayT1", "AB12CD34_replay_T 1"})
    EXPECT_TRUE(std::filesystem::exists(DataDir() + "/" + kept)) << kept << ": another slot's, or no replay name";
  EXPECT_TRUE(std::filesystem::exists(DataDir() + "/x")) << "a code that is no task code names no file";
}

// A damaged save file: moved aside (never deleted), the backup read instead.
TEST_F(SaveSlots, ADamagedFileIsMovedAsideAndTheBackupIsRead) {
  for (int cut : {0, 1, 2, 3}) {  // empty, odd length, half, one byte short
    SaveSystem::ResetForTests();
    // Starting from an empty folder keeps the files moved aside in an earlier round out of this
    // round's count.
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    SaveSystem::SetDataPath(DataDir());
    SaveSystem::NewSave("AB12CD34");
    SaveSystem::SetString("n", "1");
    SaveNow();
    SaveSystem::SetString("n", "2");
    SaveNow();  // save.bak now holds n = 1
    auto whole = ReadAll(SaveFile());
    // Maps the round to the number of bytes kept: 0, 1, half of the file, or all but the last
    // byte.
    std::size_t keep = cut == 0 ? 0 : cut == 1 ? 1 : cut == 2 ? whole.size() / 2 : whole.size() - 1;
    std::filesystem::resize_file(SaveFile(), keep);

    // Without the reset the store in memory would still hold n = 2 and the damaged file would
    // never be read.
    SaveSystem::ResetForTests();
    SaveSystem::SetDataPath(DataDir());
    // The load gives 1 and not 2: the state of the save before the last, taken from the backup.
    RunsItsCallbackOnce([](auto cb) { SaveSystem::LoadSave("AB12CD34", cb); });
    EXPECT_EQ(SaveSystem::GetString("n", ""), "1") << "cut " << cut;
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(DataDir()))
      if (e.path().filename().string().rfind("save.corrupt-", 0) == 0) {
        ++aside;
        // The size matches the cut file, so it was kept as found.
        EXPECT_EQ(std::filesystem::file_size(e.path()), keep);
      }
    EXPECT_EQ(aside, 1) << "cut " << cut;
  }
}

// One file call to fail, the errno it fails with, and whether the new file is already in place
// under its final name when that happens.
struct WriteFault {
  io::FileCall call;
  int error;
  bool renamed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WriteFault. It makes a failing case show the call and errno instead of raw bytes.
void PrintTo(const WriteFault& f, std::ostream* os) { *os << io::FileCallName(f.call) << " errno " << f.error; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the one from SaveSlots.
class SaveWriteFaults : public SaveSlots, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(SaveWriteFaults, AFailedWriteIsReportedAndAWholeFileRemains) {
  const WriteFault f = GetParam();
  SaveSystem::NewSave("AB12CD34");
  SaveSystem::SetString("n", "old");
  SaveNow();
  SaveSystem::SetString("n", "new");
  {
    // The first save is already on disk, so the fault hits the first matching call of the second
    // one. The scope ends the fault, and the last save of the test runs without it.
    FaultyFileLayer faults;
    faults.FailNth(f.call, 1, f.error);
    LogCapture log;
    SaveNow();
    EXPECT_TRUE(log.Contains("errno " + std::to_string(f.error)));
  }
  // The status keeps the failure after the request has ended; the callback itself carries no
  // result.
  EXPECT_NE(SaveSystem::LastSaveStatus().find("errno " + std::to_string(f.error)), std::string::npos)
      << SaveSystem::LastSaveStatus();
  SaveStore::Entries entries;
  ASSERT_TRUE(SaveStore::DecodeFile(ReadAll(SaveFile()), entries));
  // The lambda wraps the decoded bytes in an optional only so that they can be made and passed
  // within one expression; the temporary lives until DecodeSave returns.
  auto slot = SaveSystem::DecodeSave(*[&] {
    std::vector<uint8_t> b;
    engine::io::Base64Decode(entries.Get("/AB12CD34"), b);
    return std::make_optional(b);
  }(), "AB12CD34");
  ASSERT_TRUE(slot);
  // A failure before the rename leaves the old file in place. When syncing the folder fails, the
  // rename has already happened, so the file holds "new" although the save is reported as failed.
  EXPECT_EQ(slot->Data.Get("n"), f.renamed ? "new" : "old");
  // The store in memory keeps the new state; the next save writes it.
  SaveNow();
  EXPECT_EQ(SaveSystem::LastSaveStatus(), "ok");
}

// Covers the steps of a commit: open, write, sync, rename, then the folder sync. Only the last
// comes after the rename, hence its `true`.
INSTANTIATE_TEST_SUITE_P(Faults, SaveWriteFaults,
                         ::testing::Values(WriteFault{io::FileCall::Write, ENOSPC, false},
                                           WriteFault{io::FileCall::Write, EIO, false},
                                           WriteFault{io::FileCall::Fsync, EIO, false},
                                           WriteFault{io::FileCall::Rename, EIO, false},
                                           WriteFault{io::FileCall::FsyncDir, EIO, true},
                                           WriteFault{io::FileCall::Open, EROFS, false}));

TEST_F(SaveSlots, AnEmptyDataPathRefusesFileWork) {
  // Replaces the folder that the fixture set up. The request still completes and calls back, the
  // refusal shows in the status, and the fixture's folder stays empty.
  SaveSystem::SetDataPath("");
  SaveSystem::NewSave("AB12CD34");
  SaveNow();
  EXPECT_EQ(SaveSystem::LastSaveStatus(), "no data folder");
  EXPECT_TRUE(std::filesystem::is_empty(DataDir()));
}

}  // namespace
}  // namespace engine::test
