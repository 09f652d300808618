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
  bool offerConflict = false;
  Meta conflictOriginal, conflictUnmerged;
  bool holdCallbacks = false;

  // What happened.
  int opens = 0, reads = 0, commits = 0;
  std::vector<Varnholt::Strideon::IO::DataSource> sources;
  std::optional<Meta> chosen;

  void Release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& f : held) Varnholt::Utils::MainThreadDispatcher::DispatchAction(f);
  }

  void Authenticate(std::function<void(Varnholt::Strideon::IO::SignInStatus)> callback) override {
    auto status = signInStatus;
    if (callback) Deliver([callback, status] { callback(status); });
  }
  bool IsAuthenticated() const override { return signedIn; }
  std::string PlayerId() const override { return "fake-player"; }
  SavedGameClient* SavedGame() override { return signedIn ? this : nullptr; }

  void OpenWithManualConflictResolution(const std::string& name, Varnholt::Strideon::IO::DataSource source, bool,
                                        Varnholt::Strideon::IO::ConflictCallback onConflict,
                                        Varnholt::Strideon::IO::OpenCallback completed) override {
    ++opens;
    sources.push_back(source);
    Deliver([this, name, onConflict, completed] {
      if (offerConflict && onConflict) {
        Resolver r;
        onConflict(r, conflictOriginal, {}, conflictUnmerged, {});
        chosen = r.chosen;
      }
      Meta m;
      m.Filename = name;
      m.IsOpen = openStatus == Status::Success;
      m.TotalTimePlayedSeconds = chosen ? chosen->TotalTimePlayedSeconds : cloudSeconds;
      completed(openStatus, m);
    });
  }
  void ReadBinaryData(const Meta&, Varnholt::Strideon::IO::ReadCallback completed) override {
    ++reads;
    Deliver([this, completed] { completed(readStatus, readStatus == Status::Success ? cloudData : std::vector<uint8_t>{}); });
  }
  void CommitUpdate(const Meta&, double playedSeconds, std::vector<uint8_t> data,
                    Varnholt::Strideon::IO::OpenCallback completed) override {
    ++commits;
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
  std::vector<std::function<void()>> held_;
};

}  // namespace engine::test
