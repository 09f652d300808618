#pragma once
// The games service as the save store and the sign-in see it: a player who signs in,
// and saved games opened by name with a conflict callback, read and committed.
//
// Every callback of a service arrives on the main thread, through
// MainThreadDispatcher, and never inside the call that asked for it, exactly once.
//
// GamesService::Current() is the service in use: by default the local one that needs
// no account (LocalGamesService); tests install a scripted one, and nullptr means no
// service at all (no client, no cloud traffic).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/persistence/Leaderboards.h"

namespace Varnholt::Strideon::IO {

enum class SavedGameRequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };
enum class SignInStatus { Success, Canceled, NotAuthenticated, InternalError };
enum class DataSource { ReadNetworkOnly, ReadCacheOrNetwork };

const char* StatusName(SavedGameRequestStatus status);
const char* StatusName(SignInStatus status);

// The description of one version of a saved game.
struct SavedGameMetadata {
  std::string Filename;
  double TotalTimePlayedSeconds = 0;
  bool IsOpen = false;
};

// Handed to the conflict callback: the callee picks one of the two versions.
class ConflictResolver {
 public:
  virtual ~ConflictResolver() = default;
  virtual void ChooseMetadata(const SavedGameMetadata& chosen) = 0;
};

using ConflictCallback =
    std::function<void(ConflictResolver& resolver, const SavedGameMetadata& original,
                       const std::vector<uint8_t>& originalData, const SavedGameMetadata& unmerged,
                       const std::vector<uint8_t>& unmergedData)>;
using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
using ReadCallback = std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)>;

class SavedGameClient {
 public:
  virtual ~SavedGameClient() = default;
  virtual void OpenWithManualConflictResolution(const std::string& name, DataSource source, bool prefetchData,
                                                ConflictCallback onConflict, OpenCallback completed) = 0;
  virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback completed) = 0;
  // The played time is set to `playedSeconds`; the completion may be empty.
  virtual void CommitUpdate(const SavedGameMetadata& game, double playedSeconds, std::vector<uint8_t> data,
                            OpenCallback completed) = 0;
};

class GamesService {
 public:
  virtual ~GamesService() = default;
  virtual void Authenticate(std::function<void(SignInStatus)> callback) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string PlayerId() const = 0;
  // The saved-games client; none when no player is signed in.
  virtual SavedGameClient* SavedGame() = 0;
  // Waits (up to `milliseconds`) for file work the service does in the background.
  virtual bool Drain(int milliseconds) { return milliseconds >= 0; }

  // ---- Leaderboards ----
  // The player identifier stays the same signed in or out, so replays keep their owner.
  virtual bool IsSignedIn() const { return IsAuthenticated(); }
  // Sign-in without asking; it fails once the player has signed out.
  virtual void SignInSilently(std::function<void(SignInStatus)> callback);
  // Sign-in asking the player (SignInPrompt, when installed: "Sign in" or "Not now").
  virtual void SignInWithPrompt(std::function<void(SignInStatus)> callback);
  virtual void SignOut() {}
  // The player's shown name.
  virtual std::string PlayerName() const { return "Player"; }
  // The callback gets whether the score was taken (false without a board or a player).
  virtual void SubmitScore(const std::string& board, int64_t score, std::function<void(bool)> callback);
  // Opens the leaderboard screen (LeaderboardScreen, when installed) on `board`.
  virtual void ShowLeaderboard(const std::string& board);
  // A board's entries, best first (none where the service keeps no local copy).
  virtual void LoadScores(const std::string& board, std::function<void(std::vector<LeaderboardScore>)> callback);

  // The sign-in dialog: shown with a continuation that takes the player's answer.
  static inline std::function<void(std::function<void(bool)>)> SignInPrompt;
  // The screen that shows a board.
  static inline std::function<void(const std::string&)> LeaderboardScreen;

  static std::shared_ptr<GamesService> Current();
  static void Install(std::shared_ptr<GamesService> service);
  // Back to the default local service.
  static void ResetToDefault();
};

}  // namespace Varnholt::Strideon::IO
