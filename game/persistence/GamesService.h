#pragma once
// The games service as the save store and the sign-in see it: a player who signs in,
// and saved games opened by name with a conflict callback, read and committed.
//
// Every callback of a service arrives on the main thread, through
// MainThreadDispatcher, and never inside the call that asked for it.
//
// GamesService::Current() is the service in use: by default the local one that needs
// no account (LocalGamesService); tests install a scripted one, and nullptr means no
// service at all (no client, no cloud traffic).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

  static std::shared_ptr<GamesService> Current();
  static void Install(std::shared_ptr<GamesService> service);
  // Back to the default local service.
  static void ResetToDefault();
};

}  // namespace Varnholt::Strideon::IO
