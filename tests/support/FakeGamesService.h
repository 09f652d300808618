/*
 * Answers sign-in, leaderboard and saved-game calls from public script fields and records what was
 * asked. One object plays both the service and its saved-game client. Sign-ins and score
 * submissions pass through Later, which can park them for a number of Ticks; the other answers go
 * to Deliver, which either holds them for Release or hands them to the dispatcher. Queued open and
 * read callbacks capture this object, so it must outlive them.
 */
#pragma once
// A games service whose answers a test scripts: sign-in and request statuses, the
// cloud copy's played time and bytes, a conflict offered at open, and callbacks held
// back until the test releases them (late callbacks). Callbacks go through the
// main-thread dispatcher like a real service's. Main thread only.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/GamesService.h"

namespace engine::test {

class FakeGamesService : public Varnholt::Strideon::IO::GamesService,
                         public Varnholt::Strideon::IO::SavedGameClient {
 public:
  using Status = Varnholt::Strideon::IO::SavedGameRequestStatus;
  using Meta = Varnholt::Strideon::IO::SavedGameMetadata;

  // Script.
  bool signedIn = true;
  Varnholt::Strideon::IO::SignInStatus signInStatus = Varnholt::Strideon::IO::SignInStatus::Success;
  Status openStatus = Status::Success;
  Status readStatus = Status::Success;
  double cloudSeconds = 0;
  std::vector<uint8_t> cloudData;
  // Takes effect only when the open call also passes a conflict callback.
  bool offerConflict = false;
  Meta conflictOriginal, conflictUnmerged;
  bool holdCallbacks = false;
  // Leaderboards: submissions fail; the prompt's answer; callbacks of the sign-ins and
  // submissions wait this many Tick()s before they are dispatched.
  bool failSubmit = false;
  bool promptAnswer = true;
  int deferFrames = 0;

  // What happened.
  int opens = 0, reads = 0, commits = 0;
  std::vector<Varnholt::Strideon::IO::DataSource> sources;
  std::optional<Meta> chosen;
  int silentSignIns = 0, promptSignIns = 0;
  std::vector<std::pair<std::string, int64_t>> submitted;
  std::vector<std::string> shown;

  // One frame of the deferred callbacks.
  void Tick() {
    // The list is moved out first, so entries that must wait longer go into a fresh list instead
    // of the one being walked.
    auto waiting = std::move(deferred_);
    deferred_.clear();
    for (auto& [frames, f] : waiting) {
      // With deferFrames at 2, the first Tick leaves 1 and requeues, and the second reaches 0 and
      // dispatches. Dispatch is direct, so holdCallbacks has no effect on a callback that was
      // deferred.
      if (--frames <= 0)
        Varnholt::Utils::MainThreadDispatcher::DispatchAction(std::move(f));
      else
        deferred_.emplace_back(frames, std::move(f));
    }
  }
  std::size_t Deferred() const { return deferred_.size(); }

  bool IsSignedIn() const override { return signedIn; }
  void SignInSilently(std::function<void(Varnholt::Strideon::IO::SignInStatus)> callback) override {
    ++silentSignIns;
    // The status is copied now, so changing the script while the callback waits does not alter
    // this answer.
    auto status = signInStatus;
    // The signed-in state changes during the call, before the callback reports it; any other
    // status leaves it as it was.
    if (status == Varnholt::Strideon::IO::SignInStatus::Success) signedIn = true;
    Later([callback, status] {
      if (callback) callback(status);
    });
  }
  void SignInWithPrompt(std::function<void(Varnholt::Strideon::IO::SignInStatus)> callback) override {
    ++promptSignIns;
    auto status = promptAnswer ? Varnholt::Strideon::IO::SignInStatus::Success
                               : Varnholt::Strideon::IO::SignInStatus::Canceled;
    if (promptAnswer) signedIn = true;
    Later([callback, status] {
      if (callback) callback(status);
    });
  }
  void SubmitScore(const std::string& board, int64_t score, std::function<void(bool)> callback) override {
    submitted.emplace_back(board, score);
    // Decided at the call, so a later sign-in does not rescue a waiting submission. The attempt is
    // recorded above even when it fails.
    const bool ok = signedIn && !failSubmit;
    Later([callback, ok] {
      if (callback) callback(ok);
    });
  }
  void ShowLeaderboard(const std::string& board) override { shown.push_back(board); }

  void Release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& f : held) Varnholt::Utils::MainThreadDispatcher::DispatchAction(f);
  }

  // Unlike SignInSilently, this leaves signedIn alone and ignores deferFrames; holdCallbacks still
  // applies.
  void Authenticate(std::function<void(Varnholt::Strideon::IO::SignInStatus)> callback) override {
    auto status = signInStatus;
    if (callback) Deliver([callback, status] { callback(status); });
  }
  bool IsAuthenticated() const override { return signedIn; }
  std::string PlayerId() const override { return "fake-player"; }
  // Null while signed out, so callers must check before using it.
  SavedGameClient* SavedGame() override { return signedIn ? this : nullptr; }

  void OpenWithManualConflictResolution(const std::string& name, Varnholt::Strideon::IO::DataSource source, bool,
                                        Varnholt::Strideon::IO::ConflictCallback onConflict,
                                        Varnholt::Strideon::IO::OpenCallback completed) override {
    ++opens;
    sources.push_back(source);
    // The script fields are read when this runs, not when open is called, so a test can hold the
    // callback and change openStatus or the conflict before releasing it.
    Deliver([this, name, onConflict, completed] {
      if (offerConflict && onConflict) {
        // The resolver lives on the stack, so the choice has to be made before onConflict returns.
        // If none is made, chosen ends up empty.
        Resolver r;
        onConflict(r, conflictOriginal, {}, conflictUnmerged, {});
        chosen = r.chosen;
      }
      Meta m;
      m.Filename = name;
      m.IsOpen = openStatus == Status::Success;
      // A chosen copy's time takes precedence: with 120 chosen and cloudSeconds at 50, the
      // metadata says 120.
      m.TotalTimePlayedSeconds = chosen ? chosen->TotalTimePlayedSeconds : cloudSeconds;
      completed(openStatus, m);
    });
  }
  void ReadBinaryData(const Meta&, Varnholt::Strideon::IO::ReadCallback completed) override {
    ++reads;
    // The bytes too are picked at delivery; a failed read passes an empty vector.
    Deliver([this, completed] { completed(readStatus, readStatus == Status::Success ? cloudData : std::vector<uint8_t>{}); });
  }
  void CommitUpdate(const Meta&, double playedSeconds, std::vector<uint8_t> data,
                    Varnholt::Strideon::IO::OpenCallback completed) override {
    ++commits;
    // The cloud copy is replaced at once, even while the callback is held, and the commit always
    // reports success.
    cloudSeconds = playedSeconds;
    cloudData = std::move(data);
    if (completed) Deliver([completed] { completed(Status::Success, {}); });
  }

 private:
  struct Resolver : Varnholt::Strideon::IO::ConflictResolver {
    std::optional<Meta> chosen;
    void ChooseMetadata(const Meta& m) override { chosen = m; }
  };
  void Deliver(std::function<void()> f) {
    if (holdCallbacks)
      held_.push_back(std::move(f));
    else
      Varnholt::Utils::MainThreadDispatcher::DispatchAction(std::move(f));
  }
  // With no frames to wait, the callback falls through to Deliver and so can still be held.
  void Later(std::function<void()> f) {
    if (deferFrames > 0)
      deferred_.emplace_back(deferFrames, std::move(f));
    else
      Deliver(std::move(f));
  }
  std::vector<std::function<void()>> held_;
  // Each entry pairs the Ticks left with its callback.
  std::vector<std::pair<int, std::function<void()>>> deferred_;
};

}  // namespace engine::test
