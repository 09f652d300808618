/*
 * Exercises the local games service through its callback interface: sign-in, then opening,
 * committing and reading a saved game, and last a sign-in component run against a fake service.
 * Answers arrive later, so a test hands over a lambda, lets the file work drain and pumps the
 * main-thread dispatcher before it looks at the result. Lasting data is checked by building a
 * second service over the same folder, which shares no objects with the first.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/GooglePlayAuthentication.h"
#include "game/persistence/LocalGamesService.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::IO::DataSource;
using Varnholt::Strideon::IO::LocalGamesService;
using Varnholt::Strideon::IO::SavedGameMetadata;
using Varnholt::Strideon::IO::SavedGameRequestStatus;
using Varnholt::Strideon::IO::SignInStatus;
using Varnholt::Utils::MainThreadDispatcher;

class LocalService : public SaveFixture {
 protected:
  std::string Folder() const { return (TempDir() / "cloud").string(); }
  // Runs the service's file work and its hand-backs.
  void Run(LocalGamesService& s) {
    // One pass finishes queued file work and then runs the callbacks it dispatched. Repeating
    // gives work that a callback starts its turn too, with five passes as a fixed bound.
    for (int i = 0; i < 5; ++i) {
      s.Drain(10000);
      MainThreadDispatcher::RunPending();
    }
  }
  // The lambda writes to locals by reference, so it has to run before this returns; Run sees to
  // that. If it never ran, `status` would keep the caller's old value.
  SavedGameMetadata Open(LocalGamesService& s, SavedGameRequestStatus& status, const std::string& name = "Velomire") {
    SavedGameMetadata out;
    bool called = false;
    s.OpenWithManualConflictResolution(name, DataSource::ReadNetworkOnly, true, nullptr,
                                       [&](SavedGameRequestStatus st, const SavedGameMetadata& m) {
                                         status = st;
                                         out = m;
                                         called = true;
                                       });
    EXPECT_FALSE(called) << "never inside the call";
    Run(s);
    EXPECT_TRUE(called);
    return out;
  }
};

TEST_F(LocalService, SignsInAtOnceWithAPlayerIdThatStays) {
  LocalGamesService s(Folder());
  bool called = false;
  s.Authenticate([&](SignInStatus st) {
    EXPECT_EQ(st, SignInStatus::Success);
    called = true;
  });
  EXPECT_FALSE(called);
  MainThreadDispatcher::RunPending();
  EXPECT_TRUE(called);
  EXPECT_TRUE(s.IsAuthenticated());
  const std::string id = s.PlayerId();
  EXPECT_EQ(id.size(), 16u);
  // A second service over the same folder must report the same id, which is also held in the
  // preferences under "playerId".
  EXPECT_EQ(LocalGamesService(Folder()).PlayerId(), id);
  EXPECT_EQ(Preferences::GetString("playerId"), id);
}

TEST_F(LocalService, CommittedDataAndPlayedTimeComeBackFromTheFolder) {
  LocalGamesService s(Folder());
  SavedGameRequestStatus status{};
  SavedGameMetadata game = Open(s, status);
  EXPECT_EQ(status, SavedGameRequestStatus::Success);
  EXPECT_EQ(game.TotalTimePlayedSeconds, 0) << "no saved game yet";
  // Zero, line feed, carriage return and 255 would show up text-mode or string handling of the
  // data. The null callback is allowed for a commit.
  s.CommitUpdate(game, 123.5, {0, 1, 2, 10, 13, 255}, nullptr);
  Run(s);

  LocalGamesService again(Folder());
  game = Open(again, status);
  EXPECT_EQ(game.TotalTimePlayedSeconds, 123.5);
  std::vector<uint8_t> data;
  again.ReadBinaryData(game, [&](SavedGameRequestStatus st, const std::vector<uint8_t>& d) {
    EXPECT_EQ(st, SavedGameRequestStatus::Success);
    data = d;
  });
  Run(again);
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 1, 2, 10, 13, 255}));
}

TEST_F(LocalService, NamesThatAreNoPlainFileNameAndDamagedFilesChangeNothing) {
  LocalGamesService s(Folder());
  SavedGameRequestStatus status{};
  for (const char* name : {"../escape", "a/b", "", "."}) {
    Open(s, status, name);
    EXPECT_EQ(status, SavedGameRequestStatus::BadInputError) << name;
  }
  std::filesystem::create_directories(Folder());
  // Planted directly under the saved game's name, with no number in its text.
  std::ofstream(Folder() + "/Velomire") << "played lots\nxyz";
  SavedGameMetadata game = Open(s, status);
  EXPECT_EQ(status, SavedGameRequestStatus::Success);
  EXPECT_EQ(game.TotalTimePlayedSeconds, 0) << "an unreadable copy counts as none";
  // "../escape" taken from the "cloud" folder would land here, one level up.
  EXPECT_FALSE(std::filesystem::exists(TempDir() / "escape"));
}

TEST_F(LocalService, TheSignInComponentLogsTheStatusName) {
  for (auto [status, name] : {std::pair{SignInStatus::Success, "Success"}, std::pair{SignInStatus::Canceled, "Canceled"}}) {
    FakeGamesService& fake = UseFake();
    fake.signInStatus = status;
    LogCapture log;
    GameObject::Create("Auth")->AddComponent<Varnholt::Strideon::Snippets::GooglePlayAuthentication>();
    Frames(1);  // Start
    MainThreadDispatcher::RunPending();
    EXPECT_TRUE(log.Contains(name));
  }
}

}  // namespace
}  // namespace engine::test
