#pragma once
// The games service of a desktop without an account: the player is signed in at once
// with a stable id kept in the preferences ("playerId"), and the saved games are files
// of one folder, $XDG_DATA_HOME/strideon-cloud/ by default. A saved game is one file
// named after it: a first line "played <seconds>", then the data. Files are written
// whole (atomically) on a worker of the service; there are never conflicts.
#include <atomic>
#include <memory>
#include <string>

#include "engine/jobs/SerialWorker.h"
#include "game/persistence/GamesService.h"

namespace Varnholt::Strideon::IO {

class LocalGamesService : public GamesService, public SavedGameClient,
                          public std::enable_shared_from_this<LocalGamesService> {
 public:
  // An empty folder means the default one.
  explicit LocalGamesService(std::string folder = "");

  static std::string DefaultFolder();
  const std::string& Folder() const { return folder_; }

  void Authenticate(std::function<void(SignInStatus)> callback) override;
  bool IsAuthenticated() const override { return true; }
  std::string PlayerId() const override;
  SavedGameClient* SavedGame() override { return this; }
  bool Drain(int milliseconds) override;

  // Signed in from the start; signing out (on the leaderboard screen) makes the silent
  // sign-in fail until the player signs in through the prompt. Scores go to the data
  // folder's leaderboards.json, on the service's worker.
  bool IsSignedIn() const override { return !signedOut_; }
  void SignInSilently(std::function<void(SignInStatus)> callback) override;
  void SignInWithPrompt(std::function<void(SignInStatus)> callback) override;
  void SignOut() override { signedOut_ = true; }
  // The preference "playerName", else "Player".
  std::string PlayerName() const override;
  void SubmitScore(const std::string& board, int64_t score, std::function<void(bool)> callback) override;
  void LoadScores(const std::string& board, std::function<void(std::vector<LeaderboardScore>)> callback) override;

  void OpenWithManualConflictResolution(const std::string& name, DataSource source, bool prefetchData,
                                        ConflictCallback onConflict, OpenCallback completed) override;
  void ReadBinaryData(const SavedGameMetadata& game, ReadCallback completed) override;
  void CommitUpdate(const SavedGameMetadata& game, double playedSeconds, std::vector<uint8_t> data,
                    OpenCallback completed) override;

 private:
  std::string PathOf(const std::string& name) const;
  std::string folder_;
  std::atomic<bool> signedOut_{false};
  engine::jobs::SerialWorker worker_;
};

}  // namespace Varnholt::Strideon::IO
