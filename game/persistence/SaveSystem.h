#pragma once
// The player's save slots: the current slot with its typed values, the metadata of
// every slot for the slot list, and loading, saving and deleting slots.
//
// Records are entries of the save store (SaveStore): "/" + slot key holds the slot,
// "/" + OwnerKey + "_map" the metadata map, "/" + slot key + "_preview" the raw preview
// pixels. A slot or map entry is its JSON (JsonUtil) through the keyed transform
// (RecordCodec; key OwnerKey + slot key for a slot, OwnerKey for the map) as UTF-16LE.
//
// Threads. LoadSave, LoadMetadata, the write job of SaveGame, DeleteSave and the
// decoding of a fetched cloud copy run as jobs of one serial worker, in the order they
// were asked for; each hands its callback to MainThreadDispatcher, so callbacks run on
// the main thread in request order. The current slot, Metadata and the store's entries
// are guarded by one recursive data lock (DataLock); JSON and files are written from
// copies taken under it. DrainAtQuit runs what is queued, hand-backs included.
//
// Input that does not decode (file, slot, map, preview, float, cloud copy) counts as no
// record: one log line, nothing thrown out of a job. Slot keys other than eight capitals
// or digits, or "TimeAttack", are refused by LoadSave, DeleteSave and NewSave (logged;
// the callback still runs); metadata rows with such keys are dropped when read.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/jobs/SerialWorker.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/SerializableDictionary.h"

namespace Varnholt::Strideon::IO {

class SaveSystem {
 public:
  using Callback = std::function<void()>;

  struct Save {
    std::string Key;
    Utils::SerializableDictionary<std::string, std::string> Data;
    std::string Owner;
    void Visit(engine::FieldVisitor& v) {
      v.Field("Key", Key);
      v.Field("Data", Data);
      v.Field("Owner", Owner);
    }
  };

  struct SaveMetadata {
    std::string Key;
    std::vector<uint8_t> PreviewImage;  // RGBA rows bottom-up; empty in the stored map
    int32_t PreviewImageWidth = 0;
    int32_t PreviewImageHeight = 0;
    std::string CurrentTask;
    int32_t CompletedTasks = 0;
    float Playtime = 0;
    std::string Timestamp;  // MM/dd/yyyy HH:mm:ss
    void Visit(engine::FieldVisitor& v) {
      v.Field("Key", Key);
      v.Field("PreviewImage", PreviewImage);
      v.Field("PreviewImageWidth", PreviewImageWidth);
      v.Field("PreviewImageHeight", PreviewImageHeight);
      v.Field("CurrentTask", CurrentTask);
      v.Field("CompletedTasks", CompletedTasks);
      v.Field("Playtime", Playtime);
      v.Field("Timestamp", Timestamp);
    }
  };

  using MetadataMap = Utils::SerializableDictionary<std::string, SaveMetadata>;

  // ---- The current slot and its typed values (any thread) ----
  static std::string CurrentKey();
  // A new empty slot; without a key, one from RandomKey(8). An invalid key is refused.
  static void NewSave(std::optional<std::string> key = std::nullopt);
  static std::string RandomKey(int length);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& fallback);
  static bool HasKey(const std::string& key);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float fallback);
  // The slot's seconds of play under "playTime", 0 when absent. A stored value no run can
  // have timed (not finite, or below 0) also reads as 0, with one warning naming the slot,
  // so that it is neither counted on nor saved back.
  static float StoredPlayTime();
  // A whole number kept as a float (a level, a count of levels): the float's whole part, or
  // `fallback` where the stored value is not finite or lies beyond an int (one warning
  // naming the key).
  static int GetWholeNumber(const std::string& key, int fallback);
  // A warning about stored data, logged the first time this process meets its text only:
  // the lists and the runs read the same damaged value again and again.
  static void WarnOnce(const std::string& text);
  // A copy of the current slot.
  static Save CurrentSave();

  // Floats as slot values: Base64 of the 4 little-endian bytes. Decoding fails for text
  // that is not canonical Base64 of at least 4 bytes.
  static std::string EncodeFloat(float value);
  static bool DecodeFloat(const std::string& text, float& out);

  // ---- Slots ----
  // Main thread, while a task is loaded.
  static void SaveGame(bool capturePreview, Callback callback);
  static void LoadSave(const std::string& key, Callback callback);
  static void LoadMetadata(Callback callback);
  // Main thread: the task manager's task codes name the replays to remove.
  static void DeleteSave(const std::string& key, Callback callback);
  // The same with the task codes given.
  static void DeleteSave(const std::string& key, std::vector<std::string> taskCodes, Callback callback);

  // ---- Settings and state ----
  // The folder of the save file and the replays; empty refuses all file work.
  static std::string DataPath();
  static void SetDataPath(const std::string& path);
  // The application's data folder ($XDG_DATA_HOME/strideon).
  static std::string DefaultDataPath();
  // The owner mark, from assets/config/saves.json; empty when that is missing or bad.
  static std::string OwnerKey();
  // A snapshot of the metadata map.
  static MetadataMap Metadata();
  // "ok" after a save whose file was written, else what failed.
  static std::string LastSaveStatus();
  static void SetLastSaveStatus(const std::string& status);

  // ---- Record encoding (also used by the store and the tools) ----
  static bool EncodeSave(const Save& save, std::vector<uint8_t>& out);
  static std::optional<Save> DecodeSave(const std::vector<uint8_t>& bytes, const std::string& slotKey);
  static bool EncodeMetadata(const MetadataMap& map, std::vector<uint8_t>& out);
  // Rows with invalid keys are dropped; a map that does not decode is none.
  static std::optional<MetadataMap> DecodeMetadata(const std::vector<uint8_t>& bytes);
  // The metadata map as the store holds it now (empty when absent or undecodable).
  static MetadataMap StoredMetadata();
  // The sum of Playtime over the stored map.
  static double StoredTotalPlaytime();
  static std::string MetadataStoreKey();

  // ---- Threads ----
  static std::recursive_mutex& DataLock();
  static engine::jobs::SerialWorker& Worker();
  // Any thread: runs `job` on the worker in request order (after a save asked for earlier).
  static void Submit(std::function<void()> job);
  // Runs queued jobs and their main-thread hand-backs (cloud commits included) until
  // nothing is left or `bound` passes; true when nothing is left. Main thread, at quit.
  static bool DrainAtQuit(std::chrono::milliseconds bound);
  // Waits until the save worker and the games service's worker are both idle (their
  // hand-backs stay queued for the next frame's dispatch), or `bound` passes; true when
  // idle. Headless runs call it before each frame, so a load or save asked for in one frame
  // always answers in the next, whatever the machine's load: a scripted run repeats exactly.
  static bool WaitForWorkers(std::chrono::milliseconds bound);

  // Tests: waits for the worker, then forgets every slot, the map and the store.
  static void ResetForTests();
};

}  // namespace Varnholt::Strideon::IO
