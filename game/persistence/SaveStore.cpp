/*
 * Keeps the records in memory, writes them out as one file and reconciles that file with the cloud
 * copy. Write and Delete change memory, and Commit takes a copy, encodes it, writes it and then
 * queues CloudCommit for the main thread. The first use of the instance loads the file or its
 * backup and queues Fetch, which may later replace all entries from the save worker. Which side
 * wins is decided by total play time, together with the cloud total remembered in Holder. File
 * work and encoding run outside the data lock, which is held just to copy or swap entries.
 */
#include "game/persistence/SaveStore.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FileLayer.h"
#include "game/core/JsonUtil.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/RecordCodec.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveSystem.h"

namespace Varnholt::Strideon::IO {
namespace {

using Utils::MainThreadDispatcher;

// State that outlives any one instance. The atomics are touched both by cloud callbacks and by
// jobs of the save worker, without the data lock.
struct Holder {
  std::mutex create;  // the instance is made under this, never under the data lock
  std::atomic<SaveStore*> instance{nullptr};
  std::unique_ptr<SaveStore> owned;
  std::atomic<bool> settled{false};
  // The cloud copy's total as this process last saw it agree with the local store (fetched
  // and taken, or written); NaN until then.
  std::atomic<double> knownCloudTotal{std::numeric_limits<double>::quiet_NaN()};
};


Holder& H() {
  static Holder h;
  return h;
}

// Whether the cloud copy is the one this process last took or wrote: nothing newer came
// from elsewhere since, so the local store may replace it even with less play time (a slot
// deleted since).
bool CloudIsAsLastSeen(double cloudTotal) {
  // Until a copy has been seen this is NaN, and a comparison with NaN is false, so an unknown copy
  // is not taken for ours. Example: the cloud records 500 s and a deleted slot has lowered the
  // local total to 300 s; the commit goes through if 500 was the last total seen, otherwise the
  // cloud copy stays.
  const double known = H().knownCloudTotal;
  return std::fabs(cloudTotal - known) < 0.001;
}

std::string Seconds(double s) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, s);
  // to_chars writes no terminating zero, so the length comes from r.ptr.
  return std::string(buf, r.ptr);
}

// The sum of Playtime in the map that `entries` holds.
double TotalOf(const SaveStore::Entries& entries) {
  // Works on the entries passed in and not on the live store, so the total belongs to exactly the
  // bytes being committed. A missing or undecodable map counts as 0.
  const std::string* text = entries.Find(SaveSystem::MetadataStoreKey());
  std::vector<uint8_t> bytes;
  if (!text || !engine::io::Base64Decode(*text, bytes)) return 0;
  auto map = SaveSystem::DecodeMetadata(bytes);
  double total = 0;
  if (map)
    for (auto& [key, meta] : *map) total += meta.Playtime;
  return total;
}

// The suffix has a resolution of one second, which is why LoadLocal looks for a free name after
// using it.
std::string TimeSuffix() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

void Settle() { H().settled = true; }

void OnConflict(ConflictResolver& resolver, const SavedGameMetadata& original, const std::vector<uint8_t>&,
                const SavedGameMetadata& unmerged, const std::vector<uint8_t>&) {
  SaveStore::ResolveConflict(resolver, original, unmerged);
}

// Reads the file at `path` into `out`; false (logged) when it is absent, unreadable or undecodable.
// `undecodable` tells the last apart.
bool ReadStoreFile(const std::string& path, SaveStore::Entries& out, bool& undecodable) {
  undecodable = false;
  std::vector<uint8_t> bytes;
  engine::io::FileResult r = engine::io::ReadFile(path, bytes, kMaxSaveFileBytes);
  if (!r.ok) {
    // A missing file is the normal state of a first start and is not logged.
    if (r.error != ENOENT) engine::Log::Warning("save file: " + r.Describe());
    return false;
  }
  if (!SaveStore::DecodeFile(bytes, out)) {
    undecodable = true;
    return false;
  }
  return true;
}

}  // namespace

SaveStore& SaveStore::Instance() {
  Holder& h = H();
  // The acquire pairs with the release store below: whoever sees the pointer also sees the loaded
  // entries. The second look, under the lock, catches an instance made by another thread in the
  // meantime.
  if (SaveStore* s = h.instance.load(std::memory_order_acquire)) return *s;
  std::lock_guard lock(h.create);
  if (SaveStore* s = h.instance.load(std::memory_order_acquire)) return *s;
  h.owned.reset(new SaveStore());
  // Runs while the creation lock is held and before the pointer is published, so nothing in
  // LoadLocal may call Instance(): it would wait for its own lock.
  h.owned->LoadLocal();
  h.settled = false;
  h.instance.store(h.owned.get(), std::memory_order_release);
  // Queued after the pointer is stored, so whatever Fetch calls finds the instance without needing
  // the creation lock.
  MainThreadDispatcher::DispatchAction(&SaveStore::Fetch);
  return *h.owned;
}

// Empty when no data folder is set, which the callers take to mean that there is no file to read
// or write.
std::string SaveStore::FilePath() {
  std::string root = SaveSystem::DataPath();
  return root.empty() ? std::string() : root + "/save";
}

void SaveStore::LoadLocal() {
  const std::string path = FilePath();
  if (path.empty() || SaveSystem::OwnerKey().empty()) return;
  Entries read;
  bool undecodable = false;
  if (ReadStoreFile(path, read, undecodable)) {
    std::lock_guard lock(SaveSystem::DataLock());
    entries = std::move(read);
    return;
  }
  if (undecodable) {
    std::string aside = path + ".corrupt-" + TimeSuffix();
    // Looks for a free name, so a second bad file of the same second becomes "-1", then "-2", and
    // does not replace the first.
    for (int i = 1; std::filesystem::exists(aside); ++i) aside = path + ".corrupt-" + TimeSuffix() + "-" + std::to_string(i);
    if (engine::io::FileLayer::Current().Rename(path, aside) == 0)
      engine::Log::Warning("save file " + path + " does not decode; moved aside as " + aside);
    else
      engine::Log::Warning("save file " + path + " does not decode and could not be moved aside: " + std::strerror(errno));
  }
  // Tried both when the main file is absent and when it does not decode. Entries taken from the
  // backup stay in memory; the main file is written again by the next Commit.
  const std::string bak = engine::io::BackupPath(path);
  if (ReadStoreFile(bak, read, undecodable)) {
    engine::Log::Warning("save file restored from " + bak);
    std::lock_guard lock(SaveSystem::DataLock());
    entries = std::move(read);
  } else if (undecodable) {
    engine::Log::Warning("backup " + bak + " does not decode either; the store starts empty");
  }
}

bool SaveStore::Exists(const std::string& key) {
  SaveStore& s = Instance();
  std::lock_guard lock(SaveSystem::DataLock());
  return s.entries.ContainsKey(key);
}

std::optional<std::vector<uint8_t>> SaveStore::Read(const std::string& key) {
  SaveStore& s = Instance();
  std::string text;
  {
    std::lock_guard lock(SaveSystem::DataLock());
    const std::string* v = s.entries.Find(key);
    if (!v) return std::nullopt;
    // The text is copied out, so that decoding a large record does not hold up other users of the
    // data lock.
    text = *v;
  }
  std::vector<uint8_t> bytes;
  if (!engine::io::Base64Decode(text, bytes)) {
    engine::Log::Warning("store entry " + key + " is no Base64; no record");
    return std::nullopt;
  }
  return bytes;
}

// Changes memory alone; the record reaches the file with the next Commit. Encoding comes before
// the lock to keep the locked part short.
void SaveStore::Write(const std::string& key, const std::vector<uint8_t>& bytes) {
  SaveStore& s = Instance();
  std::string text = engine::io::Base64Encode(bytes);
  std::lock_guard lock(SaveSystem::DataLock());
  s.entries.Set(key, std::move(text));
}

void SaveStore::Delete(const std::string& key) {
  SaveStore& s = Instance();
  std::lock_guard lock(SaveSystem::DataLock());
  s.entries.Remove(key);
}

std::vector<uint8_t> SaveStore::EncodeFile(const Entries& entries) {
  std::vector<uint8_t> out;
  EncodeRecordText(Utils::JsonUtil::Serialize(entries, false), SaveSystem::OwnerKey(), out);
  return out;
}

bool SaveStore::DecodeFile(const std::vector<uint8_t>& bytes, Entries& out) {
  std::string json;
  if (!DecodeRecordText(bytes.data(), bytes.size(), SaveSystem::OwnerKey(), json, kMaxSaveFileBytes)) return false;
  try {
    out = Utils::JsonUtil::Deserialize<Entries>(json);
  } catch (const std::exception&) {
    // A reader that fails halfway may have filled part of the map, so it is emptied.
    out.Clear();
    return false;
  }
  out.SetLists({}, {});  // the entries alone; the lists are only for writing
  return true;
}

// The copy fixes what this commit contains: entries changed while it is being encoded and written
// go into the next one. It blocks on file work and belongs on the save worker.
engine::io::FileResult SaveStore::Commit() {
  SaveStore& s = Instance();
  Entries copy;
  {
    std::lock_guard lock(SaveSystem::DataLock());
    copy = s.entries;
  }
  const std::string path = FilePath();
  // An empty key would leave the text untransformed, so nothing is written without one. The caller
  // gets EINVAL and the reason is kept as the last save status.
  if (path.empty() || SaveSystem::OwnerKey().empty()) {
    engine::io::FileResult refused;
    refused.ok = false;
    refused.error = EINVAL;
    refused.path = path;
    engine::Log::Error("save file not written: no data folder or owner key");
    SaveSystem::SetLastSaveStatus("no data folder");
    return refused;
  }
  std::vector<uint8_t> bytes = EncodeFile(copy);
  std::error_code ec;
  std::filesystem::create_directories(SaveSystem::DataPath(), ec);
  engine::io::FileResult r = engine::io::WriteFileAtomic(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), {.keepBackup = true});
  if (r.ok) {
    SaveSystem::SetLastSaveStatus("ok");
  } else {
    engine::Log::Error("save file not written: " + r.Describe());
    SaveSystem::SetLastSaveStatus(r.Describe());
  }
  // Summed here because it decodes the metadata map, work that is better done on this worker than
  // in a frame of the main thread.
  const double total = TotalOf(copy);
  // The bytes are held through a shared pointer, so copying the queued action does not copy a
  // whole save file.
  auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  MainThreadDispatcher::DispatchAction([data, total] { CloudCommit(std::move(*data), total); });
  return r;
}

bool SaveStore::FetchSettled() { return H().settled; }

void SaveStore::ResolveConflict(ConflictResolver& resolver, const SavedGameMetadata& original,
                                const SavedGameMetadata& unmerged) {
  engine::Log::Info("original: " + Seconds(original.TotalTimePlayedSeconds));
  engine::Log::Info("unmerged: " + Seconds(unmerged.TotalTimePlayedSeconds));
  // The device's own total is logged for comparison and takes no part in the choice.
  engine::Log::Info("device: " + Seconds(SaveSystem::StoredTotalPlaytime()));
  if (unmerged.TotalTimePlayedSeconds >= original.TotalTimePlayedSeconds) {
    resolver.ChooseMetadata(unmerged);
    engine::Log::Info("chose unmerged");
  } else {
    resolver.ChooseMetadata(original);
    engine::Log::Info("chose original");
  }
}

// Each way out of this chain of callbacks must end in Settle, or FetchSettled stays false for
// good; a new early return has to call it too.
void SaveStore::Fetch() {
  auto service = GamesService::Current();
  SavedGameClient* client = service ? service->SavedGame() : nullptr;
  if (!client || FilePath().empty()) {
    Settle();
    return;
  }
  engine::Log::Info("calling open saved game from Fetch()");
  client->OpenWithManualConflictResolution(
      kCloudName, DataSource::ReadNetworkOnly, true, &OnConflict,
      [service](SavedGameRequestStatus status, const SavedGameMetadata& game) {
        if (status != SavedGameRequestStatus::Success) return Settle();
        // The local total is that of the store's own map, whether or not it was loaded.
        if (!(game.TotalTimePlayedSeconds > SaveSystem::StoredTotalPlaytime())) {
          // The cloud copy has no more play time than the local store, so its data is not read,
          // but its total is remembered. With 500 s in the cloud and 620 s here, a later commit
          // may replace that copy even after a deletion brings the local total down to 300 s.
          H().knownCloudTotal = game.TotalTimePlayedSeconds;
          return Settle();
        }
        const double cloudTotal = game.TotalTimePlayedSeconds;
        SavedGameClient* c = service->SavedGame();
        if (!c) return Settle();
        c->ReadBinaryData(game, [cloudTotal](SavedGameRequestStatus status, const std::vector<uint8_t>& data) {
          if (status != SavedGameRequestStatus::Success) return Settle();
          if (data.size() > kMaxSaveFileBytes) {
            engine::Log::Warning("the cloud copy is larger than a save file may be; not read");
            return Settle();
          }
          // The job runs later on the worker, when the callback's reference may be gone, so it
          // needs its own bytes.
          auto copy = std::make_shared<std::vector<uint8_t>>(data);
          // Submit puts the replacement in line with saves and slot loads, so it cannot fall in
          // the middle of one of them.
          SaveSystem::Submit([copy, cloudTotal] {
            Entries fetched;
            // Decoded into a separate map first: a copy that fails here has not touched the local
            // entries.
            if (!DecodeFile(*copy, fetched)) {
              engine::Log::Warning("the cloud copy does not decode; the local store is kept");
              return Settle();
            }
            const std::string path = FilePath();
            if (!path.empty() && std::filesystem::exists(path)) {
              // The local file, kept once before a fetched copy first replaces the store.
              const std::string before = path + ".before-cloud";
              auto& fs = engine::io::FileLayer::Current();
              // Linking fails when the name is already taken, so a leftover from an interrupted
              // run is removed first. The link gives the current file a second name without moving
              // it, and the rename then puts that name in place in one step.
              fs.Unlink(before + ".tmp");
              if (fs.Link(path, before + ".tmp") != 0 || fs.Rename(before + ".tmp", before) != 0)
                engine::Log::Warning("the local save file could not be kept as " + before);
            }
            {
              std::lock_guard lock(SaveSystem::DataLock());
              Instance().entries = std::move(fetched);
            }
            H().knownCloudTotal = cloudTotal;
            engine::Log::Info("the cloud copy replaced the local store");
            // LoadSave queues a job of its own, and the Settle submitted after it runs behind that
            // job. The fetch therefore counts as settled once the current slot has been read from
            // the new entries.
            SaveSystem::LoadSave(SaveSystem::CurrentKey(), nullptr);
            SaveSystem::Submit([] { Settle(); });
          });
        });
      });
}

void SaveStore::CloudCommit(std::vector<uint8_t> data, double localTotal) {
  auto service = GamesService::Current();
  SavedGameClient* client = service ? service->SavedGame() : nullptr;
  if (!client) {
    // A whole save file is freed on the worker, not in this frame.
    SaveSystem::Worker().Post([dropped = std::move(data)] {});
    return;
  }
  engine::Log::Info("calling open saved game from Commit()");
  auto shared = std::make_shared<std::vector<uint8_t>>(std::move(data));
  client->OpenWithManualConflictResolution(
      kCloudName, DataSource::ReadCacheOrNetwork, true, &OnConflict,
      [service, shared, localTotal](SavedGameRequestStatus status, const SavedGameMetadata& game) {
        if (status != SavedGameRequestStatus::Success) return;
        // A copy with more play time from elsewhere is left alone.
        if (game.TotalTimePlayedSeconds > localTotal && !CloudIsAsLastSeen(game.TotalTimePlayedSeconds)) return;
        // The bytes are moved out of the shared holder, so they can be sent just once.
        if (SavedGameClient* c = service->SavedGame())
          c->CommitUpdate(game, localTotal, std::move(*shared), [](SavedGameRequestStatus status, const SavedGameMetadata& written) {
            // Remembered only after the service confirms the write; after a failure the earlier
            // total still describes the cloud copy.
            if (status == SavedGameRequestStatus::Success) H().knownCloudTotal = written.TotalTimePlayedSeconds;
          });
      });
}

// Destroys the store, so references obtained from Instance() are invalid afterwards and no job may
// still be using one.
void SaveStore::ResetForTests() {
  Holder& h = H();
  std::lock_guard lock(h.create);
  h.instance.store(nullptr);
  h.owned.reset();
  h.settled = false;
  h.knownCloudTotal = std::numeric_limits<double>::quiet_NaN();
}

}  // namespace Varnholt::Strideon::IO
