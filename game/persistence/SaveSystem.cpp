/*
 * Holds the current slot and the metadata list in memory and turns requests to save, load and
 * delete into jobs for one worker. Shared state lives in S() under the recursive data lock, while
 * the order of requests lives in O() under its own mutex. A save crosses threads: SaveGame copies
 * the slot and reserves a place, FinishSave gathers picture and progress on the main thread at the
 * end of a frame, and WriteSaveJob fills the reserved place on the worker. Callbacks return
 * through the main-thread dispatcher. SaveStore holds the encoded records, and each write or
 * deletion ends with its Commit.
 */
#include "game/persistence/SaveSystem.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/DataPaths.h"
#include "engine/io/FileLayer.h"
#include "engine/render/Graphics.h"
#include "engine/routine/Routine.h"
#include "engine/serial/Assets.h"
#include "game/core/Clock.h"
#include "game/core/JsonUtil.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/RecordCodec.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveStore.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"

namespace Varnholt::Strideon::IO {
namespace {

using Gameplay::Managers::TaskManager;
using Utils::JsonUtil;
using Utils::MainThreadDispatcher;

// Everything here is read and changed under the data lock, the random generator included.
// `current` stays empty until something first asks for the slot.
struct State {
  std::optional<SaveSystem::Save> current;
  SaveSystem::MetadataMap metadata;
  std::string dataPath;
  std::string lastStatus;
  std::mt19937 random{static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count())};
};

State& S() {
  static State s;
  return s;
}

// Outside text in a log line: printable ASCII only, and not too long.
std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s.substr(0, 64)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (s.size() > 64) out += "...";
  return "'" + out + "'";
}

// Callbacks are queued for the main thread instead of being called in place, so a caller may not
// expect its callback to have run when the request returns.
void Hand(SaveSystem::Callback callback) {
  if (callback) MainThreadDispatcher::DispatchAction(std::move(callback));
}

// Requests reach the worker in the order they were made. A save takes its place in that
// order when it is asked for, but its write job exists only after the end-of-frame
// capture: until then it is a reserved place, and requests made after it wait here.
struct PendingSave {
  bool capturePreview = false;
  SaveSystem::Save slot;
  SaveSystem::Callback callback;
  // Filled in by SaveGame after it has queued the metadata load. SaveGame belongs on the main
  // thread for that reason: the callback that needs the ticket runs there too, and so comes after
  // it.
  uint64_t ticket = 0;
  // A save can be finished by its coroutine or by DrainAtQuit. Both run on the main thread, so a
  // plain flag is enough to make the second one do nothing.
  bool finished = false;
};

struct Orderer {
  std::mutex mutex;
  std::deque<std::pair<uint64_t, engine::jobs::SerialWorker::Job>> held;  // ticket 0: a ready job
  uint64_t nextTicket = 1;
  std::vector<std::shared_ptr<PendingSave>> waiting;  // saves waiting for their frame's end
};

Orderer& O() {
  static Orderer o;
  return o;
}

// Posts ready jobs up to the first reserved place. With [ticket 5, A, B, ticket 6, C] held,
// resolving 5 posts its job, then A and B, and stops at 6. The caller holds the mutex, which also
// keeps other threads from posting in between.
void FlushLocked(Orderer& o) {
  while (!o.held.empty() && o.held.front().first == 0) {
    SaveSystem::Worker().Post(std::move(o.held.front().second));
    o.held.pop_front();
  }
}

// Goes straight to the worker when nothing is held; otherwise it must queue, or a load requested
// after a save would overtake that save's write.
void SubmitInOrder(engine::jobs::SerialWorker::Job job) {
  Orderer& o = O();
  std::lock_guard lock(o.mutex);
  if (o.held.empty())
    SaveSystem::Worker().Post(std::move(job));
  else
    o.held.emplace_back(0, std::move(job));
}

uint64_t Reserve() {
  Orderer& o = O();
  std::lock_guard lock(o.mutex);
  // Tickets count from 1, since 0 marks a job that is ready.
  uint64_t ticket = o.nextTicket++;
  o.held.emplace_back(ticket, nullptr);
  return ticket;
}

void Resolve(uint64_t ticket, engine::jobs::SerialWorker::Job job) {
  Orderer& o = O();
  std::lock_guard lock(o.mutex);
  for (auto& [t, j] : o.held)
    if (t == ticket) {
      // The entry keeps its place and merely becomes ready, then the flush releases it and what
      // waited behind it. A ticket that is no longer held, as after ResetForTests, changes nothing
      // and its job is dropped.
      t = 0;
      j = std::move(job);
      break;
    }
  FlushLocked(o);
}

// The current slot, made when there is none. Under the data lock.
SaveSystem::Save& CurrentLocked() {
  State& s = S();
  if (!s.current) {
    SaveSystem::Save fresh;
    // RandomKey takes the data lock again, which works because the lock is recursive.
    fresh.Key = SaveSystem::RandomKey(8);
    s.current = std::move(fresh);
  }
  // The reference is good only while the caller keeps the lock: LoadSave and NewSave replace the
  // slot from elsewhere.
  return *s.current;
}

std::string LocalTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
  return buf;
}

void WriteSaveJob(SaveSystem::Save slot, SaveSystem::SaveMetadata meta, bool capturePreview,
                  std::vector<uint8_t> preview, SaveSystem::Callback callback) {
  const std::string owner = SaveSystem::OwnerKey();
  // LoadSave accepts a record only when its owner matches, so the stamp must be set before
  // encoding.
  slot.Owner = owner;
  {
    std::lock_guard lock(SaveSystem::DataLock());
    // The live slot gets the stamp as well, unless the player has moved on to another slot since
    // the save was asked for.
    if (S().current && S().current->Key == slot.Key) S().current->Owner = owner;
  }
  std::vector<uint8_t> bytes;
  if (!SaveSystem::EncodeSave(slot, bytes)) {
    engine::Log::Error("SaveGame: slot " + Printable(slot.Key) + " cannot be encoded; nothing saved");
    SaveSystem::SetLastSaveStatus("slot cannot be encoded");
    // The callback runs after a failure too; the caller tells the outcome from LastSaveStatus.
    Hand(std::move(callback));
    return;
  }
  SaveStore::Write("/" + slot.Key, bytes);

  // The map as stored now, so that a cloud copy decoded since is not overwritten.
  SaveSystem::MetadataMap map = SaveSystem::StoredMetadata();
  map.Set(slot.Key, meta);
  // Pictures have store entries of their own, so the map carries no pixels. The list in memory
  // therefore has no pictures until the next LoadMetadata.
  for (auto& [key, m] : map) m.PreviewImage.clear();
  {
    std::lock_guard lock(SaveSystem::DataLock());
    S().metadata = map;
  }
  if (SaveSystem::EncodeMetadata(map, bytes)) SaveStore::Write(SaveSystem::MetadataStoreKey(), bytes);
  if (capturePreview && IsValidPreview(meta.PreviewImageWidth, meta.PreviewImageHeight, preview.size()))
    SaveStore::Write("/" + slot.Key + "_preview", preview);
  // Record, map and picture are all in the store by now, so one file write carries them together.
  // The callback comes after it and can read this save's status.
  SaveStore::Commit();
  Hand(std::move(callback));
}

// The end-of-frame part of a save, on the main thread.
void FinishSave(const std::shared_ptr<PendingSave>& pending) {
  if (pending->finished) return;
  pending->finished = true;
  {
    Orderer& o = O();
    std::lock_guard lock(o.mutex);
    // Done under the order mutex, and released before Resolve below, which takes the same mutex
    // again.
    std::erase(o.waiting, pending);
  }
  const bool capturePreview = pending->capturePreview;
  SaveSystem::Save slot = std::move(pending->slot);
  SaveSystem::Callback callback = std::move(pending->callback);
  std::vector<uint8_t> preview;
  SaveSystem::SaveMetadata meta;
  if (capturePreview) {
    engine::Image shot = engine::Graphics::CaptureScreen();
    // An empty capture does not stop the save; it goes ahead without a picture.
    if (!shot.Empty()) {
      shot.FlipVertically();  // stored rows run bottom-up
      meta.PreviewImageWidth = shot.Width();
      meta.PreviewImageHeight = shot.Height();
      // Four bytes per pixel: 1920 x 1080 gives 8294400 bytes. The first factor is widened so that
      // the product is not computed in int.
      preview.assign(shot.Data(), shot.Data() + static_cast<std::size_t>(shot.Width()) * shot.Height() * 4);
    }
  }
  TaskManager* tm = TaskManager::Instance();
  std::string fullName;
  if (tm)
    if (auto* task = tm->LoadedTask.Get()) fullName = task->TaskFullName;
  // With TaskToLoad at 3 this reads "Task 3: " and the task's full name, which stays empty when no
  // task is loaded.
  meta.CurrentTask = "Task " + std::to_string(TaskManager::TaskToLoad) + ": " + fullName;
  meta.CompletedTasks = tm ? tm->CompletedTasks() : 0;
  meta.Playtime = tm ? tm->TotalPlaytime : SaveSystem::StoredPlayTime();
  if (!tm) {
    // A scene without the task list (the sandbox, a test scene) knows nothing of the slot's
    // progress: its row keeps the task and the count it was listed with.
    const SaveSystem::MetadataMap stored = SaveSystem::StoredMetadata();
    if (const SaveSystem::SaveMetadata* row = stored.Find(slot.Key)) {
      meta.CurrentTask = row->CurrentTask;
      meta.CompletedTasks = row->CompletedTasks;
    }
  }
  meta.Timestamp = LocalTimestamp();
  meta.Key = slot.Key;
  auto shared = std::make_shared<std::vector<uint8_t>>(std::move(preview));
  // The job owns its slot and metadata, so nothing done on the main thread afterwards changes what
  // is written. The picture sits behind a shared pointer, so copying the job does not copy the
  // pixels.
  Resolve(pending->ticket, [slot = std::move(slot), meta = std::move(meta), capturePreview, shared,
                            callback = std::move(callback)]() mutable {
    WriteSaveJob(std::move(slot), std::move(meta), capturePreview, std::move(*shared), std::move(callback));
  });
}

// The pointer is taken by value because a coroutine keeps its parameters across the wait; a
// reference could outlive what it refers to.
engine::Routine SaveRoutine(std::shared_ptr<PendingSave> pending) {
  co_await engine::WaitEndOfFrame{};
  FinishSave(pending);
}

}  // namespace

// ---- Settings and state ----

std::recursive_mutex& SaveSystem::DataLock() {
  // Recursive because methods that hold it call others that lock it again, as NewSave's and
  // CurrentKey's helpers do.
  static std::recursive_mutex m;
  return m;
}

// Requests whose order matters go through here. Posting to Worker() directly would pass in front
// of jobs held behind a pending save.
void SaveSystem::Submit(std::function<void()> job) { SubmitInOrder(std::move(job)); }

engine::jobs::SerialWorker& SaveSystem::Worker() {
  static engine::jobs::SerialWorker worker;
  return worker;
}

std::string SaveSystem::DataPath() {
  std::lock_guard lock(DataLock());
  return S().dataPath;
}

void SaveSystem::SetDataPath(const std::string& path) {
  std::lock_guard lock(DataLock());
  S().dataPath = path;
}

std::string SaveSystem::DefaultDataPath() { return engine::io::AppDataDir(); }

std::string SaveSystem::OwnerKey() {
  // Read once, on first use, and kept for the life of the process. An empty result turns saving
  // off: Commit refuses to write and LoadSave accepts no record.
  static const std::string key = [] {
    std::string path;
    try {
      path = engine::Assets::Path("config/saves.json");
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("saves: ") + e.what() + "; saves are off");
      return std::string();
    }
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, bad or missing text gives a discarded value that is no object, so an
    // absent file ends in the same error message as a malformed one.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    std::string k;
    if (j.is_object() && j.contains("OwnerKey") && j["OwnerKey"].is_string()) k = j["OwnerKey"].get<std::string>();
    // "0042" passes and "42" does not. The type check above also turns down a bare JSON number,
    // which would lose its leading zeros.
    bool ok = k.size() == 4 && std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!ok) {
      engine::Log::Error("saves: " + path + " holds no OwnerKey of 4 digits; saves are off");
      return std::string();
    }
    return k;
  }();
  return key;
}

SaveSystem::MetadataMap SaveSystem::Metadata() {
  std::lock_guard lock(DataLock());
  return S().metadata;
}

std::string SaveSystem::LastSaveStatus() {
  std::lock_guard lock(DataLock());
  return S().lastStatus;
}

void SaveSystem::SetLastSaveStatus(const std::string& status) {
  std::lock_guard lock(DataLock());
  S().lastStatus = status;
}

// The underscore keeps this entry apart from slot records, whose valid keys contain none.
std::string SaveSystem::MetadataStoreKey() { return "/" + OwnerKey() + "_map"; }

// ---- The current slot ----

std::string SaveSystem::RandomKey(int length) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::lock_guard lock(DataLock());
  // The bounds cover the 36 characters and leave out the string's terminating zero. A length of 8
  // gives a key that IsValidSlotKey accepts.
  std::uniform_int_distribution<int> pick(0, 35);
  std::string out;
  for (int i = 0; i < length; ++i) out += kChars[pick(S().random)];
  return out;
}

std::string SaveSystem::CurrentKey() {
  std::lock_guard lock(DataLock());
  return CurrentLocked().Key;
}

void SaveSystem::NewSave(std::optional<std::string> key) {
  if (key && !IsValidSlotKey(*key)) {
    engine::Log::Warning("NewSave: refused slot key " + Printable(*key));
    // A refused key leaves the current slot as it was.
    return;
  }
  Save fresh;
  fresh.Key = key ? *key : RandomKey(8);
  std::lock_guard lock(DataLock());
  // Only memory changes; the new slot reaches the store with its first SaveGame.
  S().current = std::move(fresh);
}

SaveSystem::Save SaveSystem::CurrentSave() {
  std::lock_guard lock(DataLock());
  return CurrentLocked();
}

void SaveSystem::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(DataLock());
  CurrentLocked().Data.Set(key, value);
}

std::string SaveSystem::GetString(const std::string& key, const std::string& fallback) {
  std::lock_guard lock(DataLock());
  const std::string* v = CurrentLocked().Data.Find(key);
  return v ? *v : fallback;
}

bool SaveSystem::HasKey(const std::string& key) {
  std::lock_guard lock(DataLock());
  return CurrentLocked().Data.ContainsKey(key);
}

// The exact bits are stored, lowest byte first, so a value comes back unchanged on any platform:
// 1.0f is 0x3F800000, bytes 00 00 80 3F, text "AACAPw==".
std::string SaveSystem::EncodeFloat(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const uint8_t le[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                         static_cast<uint8_t>(bits >> 24)};
  return engine::io::Base64Encode(le, 4);
}

bool SaveSystem::DecodeFloat(const std::string& text, float& out) {
  std::vector<uint8_t> bytes;
  // Fewer than four bytes are refused; bytes after the fourth are ignored.
  if (!engine::io::Base64Decode(text, bytes) || bytes.size() < 4) return false;
  const uint32_t bits = uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) |
                        (uint32_t{bytes[3]} << 24);
  out = std::bit_cast<float>(bits);
  return true;
}

void SaveSystem::SetFloat(const std::string& key, float value) { SetString(key, EncodeFloat(value)); }

float SaveSystem::GetFloat(const std::string& key, float fallback) {
  std::string text;
  {
    std::lock_guard lock(DataLock());
    const std::string* v = CurrentLocked().Data.Find(key);
    // A missing key is ordinary and gives the fallback silently; a value that is present but does
    // not decode is logged once.
    if (!v) return fallback;
    text = *v;
  }
  float out = fallback;
  if (!DecodeFloat(text, out)) {
    WarnOnce("slot " + Printable(CurrentKey()) + ": the value of " + Printable(key) + " is no float; the default is used");
    return fallback;
  }
  return out;
}

float SaveSystem::StoredPlayTime() {
  const float seconds = GetFloat("playTime", 0.0f);
  // Rejects NaN, infinity and negative values, any of which would spoil the totals that decide
  // between the local and the cloud copy.
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  WarnOnce("slot " + Printable(CurrentKey()) + ": the stored play time (" + std::to_string(seconds) +
           ") is no count of seconds; it starts again from 0");
  return 0.0f;
}

int SaveSystem::GetWholeNumber(const std::string& key, int fallback) {
  const float value = GetFloat(key, static_cast<float>(fallback));
  // The float nearest to INT_MAX is 2^31, which an int cannot hold.
  constexpr float kBeyond = 2147483648.0f;
  // The range check must come before the cast, which is undefined for a float that int cannot
  // hold. A fraction is cut towards zero, so 2.9 reads as 2. Numbers pass through a float, so
  // above 2^24 not every int survives: 16777217 reads as 16777216.
  if (std::isfinite(value) && value > -kBeyond && value < kBeyond) return static_cast<int>(value);
  WarnOnce("slot " + Printable(CurrentKey()) + ": the stored " + Printable(key) + " (" + std::to_string(value) +
           ") is no whole number; it reads as " + std::to_string(fallback));
  return fallback;
}

void SaveSystem::WarnOnce(const std::string& text) {
  // Its own mutex rather than the data lock, so callers may or may not hold the latter. It is
  // released before the log call.
  static std::mutex lock;
  static std::set<std::string> seen;
  {
    std::lock_guard guard(lock);
    if (!seen.insert(text).second) return;
  }
  engine::Log::Warning(text);
}

// ---- Record encoding ----

bool SaveSystem::EncodeSave(const Save& save, std::vector<uint8_t>& out) {
  try {
    // The slot key is part of the transform key, so a record copied under another slot's name does
    // not come out as its text. DecodeSave must be given the same slot key.
    return EncodeRecordText(JsonUtil::Serialize(save, false), OwnerKey() + save.Key, out);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("a slot cannot be encoded: ") + e.what());
    return false;
  }
}

std::optional<SaveSystem::Save> SaveSystem::DecodeSave(const std::vector<uint8_t>& bytes, const std::string& slotKey) {
  std::string json;
  if (!DecodeRecordText(bytes.data(), bytes.size(), OwnerKey() + slotKey, json, kMaxSaveFileBytes)) {
    engine::Log::Warning("slot " + Printable(slotKey) + " is no valid text; no record");
    return std::nullopt;
  }
  // Malformed text is turned down before the reader, whose errors carry a stack trace.
  if (!nlohmann::json::accept(json)) {
    engine::Log::Warning("slot " + Printable(slotKey) + " is no JSON; no record");
    return std::nullopt;
  }
  try {
    return JsonUtil::Deserialize<Save>(json);
  } catch (const std::exception& e) {
    engine::Log::Warning("slot " + Printable(slotKey) + " does not decode; no record");
    return std::nullopt;
  }
}

bool SaveSystem::EncodeMetadata(const MetadataMap& map, std::vector<uint8_t>& out) {
  try {
    // The map covers all slots, so its key is the owner key alone.
    return EncodeRecordText(JsonUtil::Serialize(map, false), OwnerKey(), out);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("the metadata map cannot be encoded: ") + e.what());
    return false;
  }
}

std::optional<SaveSystem::MetadataMap> SaveSystem::DecodeMetadata(const std::vector<uint8_t>& bytes) {
  std::string json;
  if (!DecodeRecordText(bytes.data(), bytes.size(), OwnerKey(), json, kMaxSaveFileBytes)) {
    WarnOnce("the metadata map is no valid text; it counts as empty");
    return std::nullopt;
  }
  MetadataMap read;
  if (!nlohmann::json::accept(json)) {
    WarnOnce("the metadata map is no JSON; it counts as empty");
    return std::nullopt;
  }
  try {
    read = JsonUtil::Deserialize<MetadataMap>(json);
  } catch (const std::exception& e) {
    WarnOnce(std::string("the metadata map does not decode (") + e.what() + "); it counts as empty");
    return std::nullopt;
  }
  MetadataMap out;
  int dropped = 0;
  for (auto& [key, meta] : read) {
    // Keys from the map go on into store entry names, so a row with an invalid one is left out
    // instead of failing the whole map.
    if (IsValidSlotKey(key))
      out.Add(key, std::move(meta));
    else
      ++dropped;
  }
  if (dropped) engine::Log::Warning("the metadata map held " + std::to_string(dropped) + " rows of invalid slot keys; dropped");
  return out;
}

// Reads and decodes the store's map afresh on each call. A missing entry and one that does not
// decode both give an empty map.
SaveSystem::MetadataMap SaveSystem::StoredMetadata() {
  auto bytes = SaveStore::Read(MetadataStoreKey());
  if (!bytes) return {};
  auto map = DecodeMetadata(*bytes);
  return map ? std::move(*map) : MetadataMap{};
}

double SaveSystem::StoredTotalPlaytime() {
  double total = 0;
  // This sum is what Fetch compares with the cloud copy's play time.
  for (auto& [key, meta] : StoredMetadata()) total += meta.Playtime;
  return total;
}

// ---- Slots ----

void SaveSystem::SaveGame(bool capturePreview, Callback callback) {
  // Without a task manager nothing was timed: the slot keeps the play time it had.
  TaskManager* tm = TaskManager::Instance();
  // Must come before the copy taken below, or the record would hold the play time of the previous
  // save.
  SetFloat("playTime", tm ? tm->TotalPlaytime : StoredPlayTime());
  // The slot as it is now: a later LoadSave or NewSave cannot redirect this write.
  auto pending = std::make_shared<PendingSave>();
  pending->capturePreview = capturePreview;
  pending->slot = CurrentSave();
  pending->callback = std::move(callback);
  // The metadata load runs on the worker and its callback returns to the main thread, where the
  // wait for the frame's end begins. A LoadSave requested meanwhile is held behind the place
  // reserved at the end of this method, so it reads the slot after it has been written.
  LoadMetadata([pending] {
    if (Systems::Clock::Instance()) {
      {
        Orderer& o = O();
        std::lock_guard lock(o.mutex);
        // Listed before the coroutine starts, so that DrainAtQuit can find a save whose frame end
        // never comes.
        o.waiting.push_back(pending);
      }
      Systems::Clock::StartCoroutineWrap(SaveRoutine(pending));
    } else {
      FinishSave(pending);  // no clock to wait with
    }
  });
  // The write's place: right after this save's metadata load.
  pending->ticket = Reserve();
}

void SaveSystem::LoadSave(const std::string& key, Callback callback) {
  if (!IsValidSlotKey(key)) {
    engine::Log::Warning("LoadSave: refused slot key " + Printable(key));
    // A refused request still calls back, and the current slot stays.
    Hand(std::move(callback));
    return;
  }
  Submit([key, callback = std::move(callback)]() mutable {
    std::optional<Save> record;
    if (auto bytes = SaveStore::Read("/" + key)) record = DecodeSave(*bytes, key);
    const std::string owner = OwnerKey();
    {
      std::lock_guard lock(DataLock());
      // A missing, undecodable or foreign record gives an empty slot under the requested key. The
      // check for an empty owner matters when saves are off: a record with an empty owner would
      // otherwise match.
      if (record && !owner.empty() && record->Owner == owner) {
        S().current = std::move(*record);
      } else {
        Save fresh;
        fresh.Key = key;
        S().current = std::move(fresh);
      }
    }
    Hand(std::move(callback));
  });
}

void SaveSystem::LoadMetadata(Callback callback) {
  Submit([callback = std::move(callback)]() mutable {
    // Rebuilds the list from the store, with each picture read from its own entry. The list is put
    // together outside the data lock and swapped in whole, so a reader sees either the old one or
    // the new one.
    MetadataMap stored = StoredMetadata();
    std::vector<std::pair<std::string, SaveMetadata>> rows(stored.begin(), stored.end());
    // By the text of the time stamp; equal stamps keep their stored order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.Timestamp < b.second.Timestamp; });
    MetadataMap map;
    for (auto& [key, meta] : rows) {
      meta.PreviewImage.clear();
      // A size of 0 is a save that took no picture: an older one left in the store is not shown.
      const bool pictured = meta.PreviewImageWidth != 0 || meta.PreviewImageHeight != 0;
      if (auto preview = pictured ? SaveStore::Read("/" + key + "_preview") : std::nullopt) {
        // A picture of the wrong size would be read past its end when drawn. The row stays in the
        // list and only its picture is left empty.
        if (IsValidPreview(meta.PreviewImageWidth, meta.PreviewImageHeight, preview->size()))
          meta.PreviewImage = std::move(*preview);
        else
          WarnOnce("the preview of slot " + key + " does not match its size; not shown");
      }
      map.Add(key, std::move(meta));
    }
    {
      std::lock_guard lock(DataLock());
      S().metadata = std::move(map);
    }
    Hand(std::move(callback));
  });
}

void SaveSystem::DeleteSave(const std::string& key, Callback callback) {
  if (!IsValidSlotKey(key)) {
    engine::Log::Warning("DeleteSave: refused slot key " + Printable(key));
    Hand(std::move(callback));
    return;
  }
  std::vector<std::string> codes;
  // The task codes are collected on the calling thread, because the task manager belongs to the
  // scene and the deletion itself runs on the worker.
  if (TaskManager* tm = TaskManager::Instance()) codes = tm->TaskCodes();
  DeleteSave(key, std::move(codes), std::move(callback));
}

void SaveSystem::DeleteSave(const std::string& key, std::vector<std::string> taskCodes, Callback callback) {
  if (!IsValidSlotKey(key)) {
    engine::Log::Warning("DeleteSave: refused slot key " + Printable(key));
    Hand(std::move(callback));
    return;
  }
  std::vector<std::string> codes;
  for (const std::string& code : taskCodes)
    if (IsValidTaskCode(code)) codes.push_back(code);
  Submit([key, codes = std::move(codes), callback = std::move(callback)]() mutable {
    // The entries go from memory here and from the file with the Commit at the end. The current
    // slot is not touched: if it is the deleted one, a later SaveGame stores it again.
    SaveStore::Delete("/" + key);
    SaveStore::Delete("/" + key + "_preview");
    const std::string root = DataPath();
    if (!root.empty()) {
      // Every replay of the slot goes, generated levels' too, not only the listed tasks'.
      const std::string prefix = key + "_replay_";
      std::error_code ec;
      // With the error code a missing or unreadable folder yields no entries instead of an
      // exception; the listed codes are still tried.
      for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        // For slot ABCD1234 the file "ABCD1234_replay_Level_2" adds the code "Level_2", while
        // "ABCD1234_replay_Level_2.tmp" is passed over because of its dot.
        if (name.rfind(prefix, 0) == 0 && IsValidTaskCode(std::string_view(name).substr(prefix.size())) &&
            std::find(codes.begin(), codes.end(), name.substr(prefix.size())) == codes.end())
          codes.push_back(name.substr(prefix.size()));
      }
      for (const std::string& code : codes) {
        std::string replay = root + "/" + key + "_replay_" + code;
        if (!engine::io::IsUnder(root, replay)) continue;
        // A listed task without a replay is normal, so ENOENT is no warning.
        if (engine::io::FileLayer::Current().Unlink(replay) != 0 && errno != ENOENT)
          engine::Log::Warning("DeleteSave: replay " + replay + " not removed: " + std::strerror(errno));
      }
    }
    MetadataMap map = StoredMetadata();
    // Removing the row lowers the total play time. The cloud copy then shows more time than the
    // local store and is replaced only if its total is the one this process last saw.
    map.Remove(key);
    for (auto& [k, m] : map) m.PreviewImage.clear();
    {
      std::lock_guard lock(DataLock());
      S().metadata = map;
    }
    std::vector<uint8_t> bytes;
    if (EncodeMetadata(map, bytes)) SaveStore::Write(MetadataStoreKey(), bytes);
    SaveStore::Commit();
    Hand(std::move(callback));
  });
}

// ---- Threads ----

namespace {

// What is left of a wait until `deadline`, never below 0.
std::chrono::milliseconds TimeLeft(std::chrono::steady_clock::time_point deadline) {
  // A deadline already past would give a negative wait. The cast drops fractions, so with less
  // than a millisecond left the answer is 0.
  return std::max<std::chrono::milliseconds>(
      std::chrono::milliseconds(0),
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
}

}  // namespace

// Runs on the main thread, since it takes over the dispatcher's work. Each stage can feed another:
// a worker job hands back a callback, the callback finishes a save, the save posts a write, and
// the write asks the games service. The passes therefore repeat until one finds every stage idle,
// or until the bound is reached and work may remain.
bool SaveSystem::DrainAtQuit(std::chrono::milliseconds bound) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + bound;
  auto left = [&] { return TimeLeft(deadline); };
  for (;;) {
    bool idle = Worker().Drain(left());
    MainThreadDispatcher::RunPending();
    // No frame ends any more: saves waiting for one are finished now.
    std::vector<std::shared_ptr<PendingSave>> waiting;
    {
      Orderer& o = O();
      std::lock_guard lock(o.mutex);
      // A copy, because FinishSave takes this mutex and removes its entry from the list; looping
      // over the list itself would deadlock.
      waiting = o.waiting;
    }
    // Resolving these saves posts new jobs. The copied list is not empty in such a pass, so at
    // least one more pass follows before success is reported.
    for (auto& p : waiting) FinishSave(p);
    bool heldEmpty;
    {
      Orderer& o = O();
      std::lock_guard lock(o.mutex);
      heldEmpty = o.held.empty();
    }
    auto service = GamesService::Current();
    bool serviceIdle = !service || service->Drain(static_cast<int>(left().count()));
    MainThreadDispatcher::RunPending();
    // What the last hand-backs asked of the service counts too.
    if (idle && serviceIdle && heldEmpty && waiting.empty() && Worker().Pending() == 0 &&
        MainThreadDispatcher::PendingCount() == 0 && (!service || service->Drain(0)))
      return true;
    if (Clock::now() >= deadline) return false;
  }
}

// Waits for the two workers alone: it runs no main-thread callbacks and finishes no waiting saves,
// so a save still waiting for its frame's end is not covered by a true result.
bool SaveSystem::WaitForWorkers(std::chrono::milliseconds bound) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + bound;
  auto left = [&] { return TimeLeft(deadline); };
  for (;;) {
    // A job on one worker may post to the other, so both are asked until both stay idle.
    const bool saves = Worker().Drain(left());
    auto service = GamesService::Current();
    const bool scores = !service || service->Drain(static_cast<int>(left().count()));
    if (saves && scores && Worker().Pending() == 0 && (!service || service->Drain(0))) return true;
    if (Clock::now() >= deadline) return false;
  }
}

void SaveSystem::ResetForTests() {
  // Lets running jobs end before the state they use is cleared, for at most 30 seconds.
  Worker().Drain(std::chrono::seconds(30));
  {
    Orderer& o = O();
    std::lock_guard lock(o.mutex);
    // Held jobs and reserved places are dropped without being run.
    o.held.clear();
    o.waiting.clear();
  }
  // Called before the data lock is taken, because it takes the store's creation lock, and making
  // the store takes these two in that same order.
  SaveStore::ResetForTests();
  std::lock_guard lock(DataLock());
  S().current.reset();
  S().metadata.Clear();
  S().dataPath.clear();
  S().lastStatus.clear();
}

}  // namespace Varnholt::Strideon::IO
