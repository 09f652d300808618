#pragma once
// Every stored record of the game as one map from store key to Base64 text, kept in
// one file, DataPath + "/save", and mirrored to the saved game "Velomire" of the games
// service.
//
// File: the JSON of the map ({"keys": [...], "values": [...]}) through the keyed
// transform with OwnerKey, as UTF-16LE. Commit writes it whole with the atomic writer,
// keeping the previous file as "save.bak". At creation a file that does not decode is
// moved aside as "save.corrupt-<time>" and the backup is tried; nothing is deleted.
//
// Cloud. Creation hands one Fetch to the main thread: when the cloud copy records more
// play time than the stored metadata map, it is read and decoded on the save worker,
// replaces the entries (the local file kept first as "save.before-cloud") and the
// current slot is loaded again. Each commit hands the cloud commit to the main thread:
// the copy is replaced when the local total is at least the cloud's, or when the copy is
// still the one this process took or wrote last (a deleted slot lowers the local total).
//
// Entries are guarded by the data lock of SaveSystem. The instance is made once, on
// first use, under a lock of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/AtomicFile.h"
#include "game/core/SerializableDictionary.h"
#include "game/persistence/GamesService.h"

namespace Varnholt::Strideon::IO {

class SaveStore {
 public:
  using Entries = Utils::SerializableDictionary<std::string, std::string>;
  static constexpr const char* kCloudName = "Velomire";

  static SaveStore& Instance();

  static bool Exists(const std::string& key);
  // The decoded bytes; none when absent or not Base64.
  static std::optional<std::vector<uint8_t>> Read(const std::string& key);
  static void Write(const std::string& key, const std::vector<uint8_t>& bytes);
  static void Delete(const std::string& key);
  // Writes the save file (on the calling worker), then hands the cloud commit to the
  // main thread. Returns how the write went.
  static engine::io::FileResult Commit();

  // The file's bytes for a set of entries, and back (false for anything else).
  static std::vector<uint8_t> EncodeFile(const Entries& entries);
  static bool DecodeFile(const std::vector<uint8_t>& bytes, Entries& out);
  static std::string FilePath();

  // Whether the start-up fetch has come to its end (or there was none to make).
  static bool FetchSettled();
  // The conflict choice: unmerged when its time is at least the original's.
  static void ResolveConflict(ConflictResolver& resolver, const SavedGameMetadata& original,
                              const SavedGameMetadata& unmerged);

  // Tests: forgets the instance (the next use makes a new one).
  static void ResetForTests();

  Entries entries;

 private:
  SaveStore() = default;
  void LoadLocal();
  static void Fetch();
  static void CloudCommit(std::vector<uint8_t> data, double localTotal);
};

}  // namespace Varnholt::Strideon::IO
