/*
 * Serves saved games and leaderboards from local files. Calls check their arguments at once, then
 * post the file work to worker_; its jobs hold copies of what they need and hand results back
 * through MainThreadDispatcher. A saved game is one file, a line with the played time followed by
 * the raw data, which CommitUpdate writes and Parse splits. Opening comes first, since
 * ReadBinaryData and CommitUpdate refuse metadata whose IsOpen is false.
 */
#include "game/persistence/LocalGamesService.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/prefs/Preferences.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveSystem.h"

namespace Varnholt::Strideon::IO {
namespace {

using Utils::MainThreadDispatcher;

// Names a saved game may have here: they become file names.
bool IsValidName(const std::string& name) {
  // The allowed characters include no dot or separator, so names such as .. or a/b cannot lead out
  // of the folder.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

// "played <seconds>\n" then the data; false for anything else.
bool Parse(const std::vector<uint8_t>& file, double& played, std::vector<uint8_t>& data) {
  static constexpr char kHead[] = "played ";
  // sizeof counts the terminating zero, so 8 - 1 = 7 characters are compared.
  const std::size_t head = sizeof kHead - 1;
  if (file.size() < head || std::memcmp(file.data(), kHead, head) != 0) return false;
  // Only the first newline ends the header; later ones belong to the data.
  auto nl = std::find(file.begin() + head, file.end(), '\n');
  if (nl == file.end()) return false;
  const char* first = reinterpret_cast<const char*>(file.data()) + head;
  const char* last = reinterpret_cast<const char*>(&*nl);
  auto r = std::from_chars(first, last, played);
  // The number must fill the rest of the line: 12.5 passes, 12.5x stops before the x and fails,
  // and -1 is refused. The negated comparison also refuses NaN, which from_chars can read.
  if (r.ec != std::errc() || r.ptr != last || !(played >= 0)) return false;
  data.assign(nl + 1, file.end());
  return true;
}

}  // namespace

LocalGamesService::LocalGamesService(std::string folder) : folder_(folder.empty() ? DefaultFolder() : folder) {}

std::string LocalGamesService::DefaultFolder() {
  return (std::filesystem::path(engine::io::DataHome()) / "strideon-cloud").string();
}

std::string LocalGamesService::PathOf(const std::string& name) const {
  return (std::filesystem::path(folder_) / name).string();
}

void LocalGamesService::Authenticate(std::function<void(SignInStatus)> callback) {
  if (!callback) return;
  MainThreadDispatcher::DispatchAction([callback] { callback(SignInStatus::Success); });
}

std::string LocalGamesService::PlayerId() const {
  std::string id = engine::Preferences::GetString("playerId");
  if (id.empty()) {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) id += kHex[rd() % 16];
    // Stored so that later calls return the same id. Submit matches entries by it, so a changed id
    // would give the player a second entry on a board.
    engine::Preferences::SetString("playerId", id);
  }
  return id;
}

void LocalGamesService::SignInSilently(std::function<void(SignInStatus)> callback) {
  if (!callback) return;
  // Decided at the call, so a change of signedOut_ before the callback runs does not alter the
  // answer.
  const SignInStatus status = signedOut_ ? SignInStatus::NotAuthenticated : SignInStatus::Success;
  MainThreadDispatcher::DispatchAction([callback, status] { callback(status); });
}

void LocalGamesService::SignInWithPrompt(std::function<void(SignInStatus)> callback) {
  // The prompt may answer long after this call returns, so the continuation keeps the service
  // alive. shared_from_this throws unless a shared_ptr already owns the object.
  auto self = shared_from_this();
  auto answer = [self, callback](bool yes) {
    // A no leaves signedOut_ as it was. The callback is dispatched for each call of the
    // continuation, so a prompt has to answer exactly once.
    if (yes) self->signedOut_ = false;
    const SignInStatus status = yes ? SignInStatus::Success : SignInStatus::Canceled;
    if (callback) MainThreadDispatcher::DispatchAction([callback, status] { callback(status); });
  };
  if (SignInPrompt)
    SignInPrompt(answer);
  else
    answer(false);  // nobody to ask
}

std::string LocalGamesService::PlayerName() const {
  std::string name = engine::Preferences::GetString("playerName");
  return name.empty() ? std::string("Player") : name;
}

void LocalGamesService::SubmitScore(const std::string& board, int64_t score, std::function<void(bool)> callback) {
  const LeaderboardBoard* declared = Leaderboards::Find(board);
  const std::string root = SaveSystem::DataPath();
  if (signedOut_ || !declared || root.empty()) {
    if (callback) MainThreadDispatcher::DispatchAction([callback] { callback(false); });
    return;
  }
  // Filled in before posting, so the date is when the score was submitted and not when the worker
  // reached it.
  LeaderboardScore entry;
  entry.Player = PlayerId();
  entry.Name = PlayerName();
  entry.Score = score;
  entry.Date = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  const std::string path = root + "/" + Leaderboards::kFileName;
  LeaderboardBoard b = *declared;
  worker_.Post([path, b, entry, callback] {
    // Loading in each job picks up the scores that earlier jobs saved. Two such jobs at once would
    // start from the same table and one score would be lost, so this work belongs on the one
    // worker.
    LeaderboardTable table = Leaderboards::Load(path);
    Leaderboards::Submit(table, b, entry);
    // The answer tells whether the table was written; a score worse than the player's best still
    // gives true.
    const bool ok = Leaderboards::Save(path, table);
    if (callback) MainThreadDispatcher::DispatchAction([callback, ok] { callback(ok); });
  });
}

void LocalGamesService::LoadScores(const std::string& board,
                                   std::function<void(std::vector<LeaderboardScore>)> callback) {
  if (!callback) return;
  const LeaderboardBoard* declared = Leaderboards::Find(board);
  const std::string root = SaveSystem::DataPath();
  if (!declared || root.empty()) {
    MainThreadDispatcher::DispatchAction([callback] { callback({}); });
    return;
  }
  const std::string path = root + "/" + Leaderboards::kFileName;
  LeaderboardBoard b = *declared;
  worker_.Post([path, b, callback] {
    auto ranked = Leaderboards::Ranked(Leaderboards::Load(path), b);
    MainThreadDispatcher::DispatchAction([callback, ranked = std::move(ranked)] { callback(ranked); });
  });
}

// Waits for the worker only; callbacks it has dispatched still need the main thread to run them.
bool LocalGamesService::Drain(int milliseconds) { return worker_.Drain(std::chrono::milliseconds(milliseconds)); }

// The folder holds one version of each game, so no conflict can arise and the conflict callback is
// unused, as are the data source and the prefetch flag.
void LocalGamesService::OpenWithManualConflictResolution(const std::string& name, DataSource, bool,
                                                         ConflictCallback, OpenCallback completed) {
  if (!completed) return;
  if (!IsValidName(name)) {
    MainThreadDispatcher::DispatchAction([completed] { completed(SavedGameRequestStatus::BadInputError, {}); });
    return;
  }
  std::string path = PathOf(name);
  worker_.Post([path, name, completed] {
    SavedGameMetadata meta;
    meta.Filename = name;
    meta.IsOpen = true;
    auto status = SavedGameRequestStatus::Success;
    std::vector<uint8_t> file, data;
    // The 64 bytes beyond kMaxSaveFileBytes cover the header in front of the data: 7 characters,
    // the number and a newline.
    engine::io::FileResult r = engine::io::ReadFile(path, file, kMaxSaveFileBytes + 64);
    // A missing file is no error: the open succeeds with a played time of 0, as for a new saved
    // game.
    if (r.ok) {
      if (!Parse(file, meta.TotalTimePlayedSeconds, data)) {
        engine::Log::Warning("cloud folder: " + path + " is unreadable; it counts as a new saved game");
        // Parse can fail after storing a number, as with 12.5x, so the time is set back.
        meta.TotalTimePlayedSeconds = 0;
      }
    } else if (r.error != ENOENT) {
      engine::Log::Warning("cloud folder: " + r.Describe());
      status = SavedGameRequestStatus::InternalError;
      // With this false, a later read or commit using the same metadata gets BadInputError.
      meta.IsOpen = false;
    }
    MainThreadDispatcher::DispatchAction([completed, status, meta] { completed(status, meta); });
  });
}

void LocalGamesService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback completed) {
  if (!completed) return;
  if (!game.IsOpen || !IsValidName(game.Filename)) {
    MainThreadDispatcher::DispatchAction([completed] { completed(SavedGameRequestStatus::BadInputError, {}); });
    return;
  }
  std::string path = PathOf(game.Filename);
  worker_.Post([path, completed] {
    std::vector<uint8_t> file, data;
    double played = 0;
    auto status = SavedGameRequestStatus::Success;
    engine::io::FileResult r = engine::io::ReadFile(path, file, kMaxSaveFileBytes + 64);
    // As in opening, a missing file counts as a new game: Success with empty data.
    if (!r.ok && r.error != ENOENT) {
      engine::Log::Warning("cloud folder: " + r.Describe());
      status = SavedGameRequestStatus::InternalError;
    } else if (r.ok && !Parse(file, played, data)) {
      data.clear();
    }
    // Behind a shared pointer, copying the action copies a pointer and not the whole save.
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(data));
    MainThreadDispatcher::DispatchAction([completed, status, shared] { completed(status, *shared); });
  });
}

void LocalGamesService::CommitUpdate(const SavedGameMetadata& game, double playedSeconds, std::vector<uint8_t> data,
                                     OpenCallback completed) {
  // Written as a negated comparison so that NaN is refused too; playedSeconds < 0 would let it
  // through.
  if (!game.IsOpen || !IsValidName(game.Filename) || !(playedSeconds >= 0)) {
    if (completed)
      MainThreadDispatcher::DispatchAction([completed] { completed(SavedGameRequestStatus::BadInputError, {}); });
    return;
  }
  std::string folder = folder_;
  std::string path = PathOf(game.Filename);
  auto shared = std::make_shared<std::vector<uint8_t>>(std::move(data));
  SavedGameMetadata meta = game;
  // The new time goes into the copy, which supplies both the file's header and the metadata given
  // to the completion.
  meta.TotalTimePlayedSeconds = playedSeconds;
  worker_.Post([folder, path, shared, meta, completed] {
    char head[64];
    // Without a precision, to_chars writes the shortest text that from_chars reads back as the
    // same double, whatever the locale: 12.5 becomes "played 12.5".
    auto r = std::to_chars(head, head + sizeof head, meta.TotalTimePlayedSeconds);
    std::string file = "played " + std::string(head, r.ptr) + "\n";
    file.append(reinterpret_cast<const char*>(shared->data()), shared->size());
    std::error_code ec;
    // The error is not checked here; if the folder is still missing, the write fails and sets the
    // status.
    std::filesystem::create_directories(folder, ec);
    engine::io::FileResult w = engine::io::WriteFileAtomic(path, file);
    auto status = SavedGameRequestStatus::Success;
    if (!w.ok) {
      engine::Log::Warning("cloud folder: " + w.Describe());
      status = SavedGameRequestStatus::InternalError;
    }
    // Dispatched after the write, so Success means the file was written.
    if (completed) MainThreadDispatcher::DispatchAction([completed, status, meta] { completed(status, meta); });
  });
}

}  // namespace Varnholt::Strideon::IO
