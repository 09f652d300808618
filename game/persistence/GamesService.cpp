/*
 * Holds the process-wide games service behind a mutex and gives the base class its fallback
 * answers. Current creates the local service on first use, Install replaces whatever is there, and
 * ResetToDefault clears the flag so that the next Current creates a new local one. The score
 * fallbacks answer through the dispatcher, so a callback does not run inside the call that passed
 * it.
 */
#include "game/persistence/GamesService.h"

#include <mutex>

#include "engine/core/Log.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/LocalGamesService.h"

namespace Varnholt::Strideon::IO {
namespace {

struct Slot {
  std::mutex mutex;
  // Tells an installed nullptr from nothing installed yet: with set true and service null, Current
  // returns null instead of creating the local service.
  bool set = false;
  std::shared_ptr<GamesService> service;
};

Slot& S() {
  static Slot s;
  return s;
}

}  // namespace

const char* StatusName(SavedGameRequestStatus status) {
  switch (status) {
    case SavedGameRequestStatus::Success: return "Success";
    case SavedGameRequestStatus::TimeoutError: return "TimeoutError";
    case SavedGameRequestStatus::InternalError: return "InternalError";
    case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
    case SavedGameRequestStatus::BadInputError: return "BadInputError";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

const char* StatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::NotAuthenticated: return "NotAuthenticated";
    case SignInStatus::InternalError: return "InternalError";
  }
  return "?";
}

void GamesService::SignInSilently(std::function<void(SignInStatus)> callback) { Authenticate(std::move(callback)); }

void GamesService::SignInWithPrompt(std::function<void(SignInStatus)> callback) {
  Authenticate(std::move(callback));
}

void GamesService::SubmitScore(const std::string&, int64_t, std::function<void(bool)> callback) {
  if (callback) Utils::MainThreadDispatcher::DispatchAction([callback] { callback(false); });
}

void GamesService::ShowLeaderboard(const std::string& board) {
  if (LeaderboardScreen)
    LeaderboardScreen(board);
  else
    engine::Log::Info("leaderboard " + board + ": no leaderboard screen");
}

void GamesService::LoadScores(const std::string&, std::function<void(std::vector<LeaderboardScore>)> callback) {
  if (callback) Utils::MainThreadDispatcher::DispatchAction([callback] { callback({}); });
}

std::shared_ptr<GamesService> GamesService::Current() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.set) {
    s.service = std::make_shared<LocalGamesService>();
    s.set = true;
  }
  return s.service;
}

void GamesService::Install(std::shared_ptr<GamesService> service) {
  auto& s = S();
  // Declared outside the locked block, so a last reference is released after the mutex is
  // unlocked; a destructor that calls Current would otherwise deadlock.
  std::shared_ptr<GamesService> old;
  {
    std::lock_guard lock(s.mutex);
    old = std::move(s.service);
    s.service = std::move(service);
    s.set = true;
  }
}

void GamesService::ResetToDefault() {
  auto& s = S();
  std::shared_ptr<GamesService> old;
  {
    std::lock_guard lock(s.mutex);
    old = std::move(s.service);
    s.set = false;
  }
}

}  // namespace Varnholt::Strideon::IO
