// The local leaderboards: the declared boards, ranking per board, one best per player,
// the file's round trip and a damaged file, and the local service's leaderboard calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/persistence/Leaderboards.h"
#include "game/persistence/LocalGamesService.h"
#include "tests/support/SaveFixture.h"

namespace {

using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::LeaderboardBoard;
using Varnholt::Strideon::IO::Leaderboards;
using Varnholt::Strideon::IO::LeaderboardScore;
using Varnholt::Strideon::IO::LeaderboardTable;
using Varnholt::Strideon::IO::LocalGamesService;
using Varnholt::Strideon::IO::SignInStatus;
using Varnholt::Utils::MainThreadDispatcher;

// The last two fields are HigherIsBetter and Time: this board ranks low scores first and prints
// them as times, the next one ranks high scores first and prints plain counts.
const LeaderboardBoard kTimes{"times", "Task", false, true};
const LeaderboardBoard kCounts{"counts", "Levels", true, false};

// Reduces a ranking to player ids in rank order, so that a whole order can be compared in one
// expectation.
std::vector<std::string> Players(const std::vector<LeaderboardScore>& ranked) {
  std::vector<std::string> out;
  for (const auto& s : ranked) out.push_back(s.Player);
  return out;
}

TEST(Leaderboards, TheDeclaredBoardsInTheirOrder) {
  const auto& boards = Leaderboards::Declared();
  // Only a lower bound, so boards can be added, but the board checked as the front one has to stay
  // first.
  ASSERT_GE(boards.size(), 2u);
  EXPECT_EQ(boards.front().Id, "board_T01_FirstSteps");
  EXPECT_FALSE(boards.front().HigherIsBetter);
  EXPECT_TRUE(boards.front().Time);
  const LeaderboardBoard* levels = Leaderboards::Find("board_CompletedLevels");
  ASSERT_TRUE(levels);
  EXPECT_TRUE(levels->HigherIsBetter);
  EXPECT_FALSE(levels->Time);
  // Find returns a pointer, null for an id that is not declared, so callers must test it before
  // use.
  EXPECT_FALSE(Leaderboards::Find("nope"));
}

TEST(Leaderboards, RanksPerBoardWithOneBestPerPlayerAndTiesToTheEarlier) {
  // A submission lists player id, display name, score and date. `ranked` and `scores` run in
  // parallel, best first.
  struct Case {
    const LeaderboardBoard* board;
    std::vector<LeaderboardScore> submissions;
    std::vector<std::string> ranked;
    std::vector<int64_t> scores;
  };
  // In the third case a's 5000 survives the worse 7000, then 4000 replaces it and beats b's 4500.
  // In the last case a repeats its score of 3 with the earlier date 1, but an equal score does not
  // replace the stored one, so a keeps date 5 and ranks behind b with date 4.
  const Case cases[] = {
      {&kTimes, {{"a", "A", 5000, 1}, {"b", "B", 4000, 2}, {"c", "C", 6000, 3}}, {"b", "a", "c"}, {4000, 5000, 6000}},
      {&kCounts, {{"a", "A", 5, 1}, {"b", "B", 4, 2}, {"c", "C", 6, 3}}, {"c", "a", "b"}, {6, 5, 4}},
      // A worse later score keeps the best; a better one replaces it with its date.
      {&kTimes, {{"a", "A", 5000, 1}, {"a", "A", 7000, 2}, {"b", "B", 4500, 3}, {"a", "A", 4000, 4}},
       {"a", "b"}, {4000, 4500}},
      // Equal scores: the earlier first, whatever the order of submission.
      {&kTimes, {{"late", "L", 3000, 9}, {"early", "E", 3000, 2}}, {"early", "late"}, {3000, 3000}},
      {&kCounts, {{"a", "A", 3, 5}, {"a", "A", 3, 1}, {"b", "B", 3, 4}}, {"b", "a"}, {3, 3}},
  };
  for (const Case& c : cases) {
    LeaderboardTable t;
    // Submit returns true for a score that is worse than the stored best as well: the result means
    // accepted, not improved.
    for (const auto& s : c.submissions) EXPECT_TRUE(Leaderboards::Submit(t, *c.board, s));
    const auto ranked = Leaderboards::Ranked(t, *c.board);
    EXPECT_EQ(Players(ranked), c.ranked);
    std::vector<int64_t> scores;
    for (const auto& s : ranked) scores.push_back(s.Score);
    EXPECT_EQ(scores, c.scores);
  }
  LeaderboardTable t;
  Leaderboards::Submit(t, kTimes, {"a", "A", 1, 1});
  EXPECT_TRUE(Leaderboards::Ranked(t, kCounts).empty()) << "boards are kept apart";
}

TEST(Leaderboards, FormatsTimesAndCounts) {
  // Time scores are milliseconds: 67250 is one minute (60000) plus 7250, giving 1:07.250. Seconds
  // are padded to two digits and the fraction to three, while minutes are not padded, as 0:01.234
  // and 10:00.000 show.
  EXPECT_EQ(Leaderboards::FormatScore(kTimes, 67250), "1:07.250");
  EXPECT_EQ(Leaderboards::FormatScore(kTimes, 1234), "0:01.234");
  EXPECT_EQ(Leaderboards::FormatScore(kTimes, 600000), "10:00.000");
  EXPECT_EQ(Leaderboards::FormatScore(kCounts, 12), "12");
}

class LeaderboardFile : public engine::test::SaveFixture {
 protected:
  std::string Path() const { return DataDir() + "/leaderboards.json"; }
};

TEST_F(LeaderboardFile, RoundTripsAndADamagedFileIsMovedAside) {
  LeaderboardTable t;
  // The quotes in the name need escaping in the JSON, and the date is too large for 32 bits, so
  // both would be harmed by a careless writer or reader.
  Leaderboards::Submit(t, kTimes, {"a", "Ann \"the\" runner", 5000, 1735600000000});
  Leaderboards::Submit(t, kCounts, {"b", "B", 7, 2});
  ASSERT_TRUE(Leaderboards::Save(Path(), t));
  const LeaderboardTable back = Leaderboards::Load(Path());
  // Compares whole score entries in rank order, so names and dates have to survive as well as the
  // scores.
  EXPECT_EQ(Leaderboards::Ranked(back, kTimes), Leaderboards::Ranked(t, kTimes));
  EXPECT_EQ(Leaderboards::Ranked(back, kCounts), Leaderboards::Ranked(t, kCounts));

  EXPECT_EQ(Leaderboards::Load(DataDir() + "/none.json").Boards.Count(), 0) << "absent: empty";
  // Broken syntax, a list where an object belongs, a member of the wrong type, and an empty file.
  for (const char* bad : {"{not json", "[]", "{\"Boards\": 3}", ""}) {
    std::ofstream(Path()) << bad;
    // Loading has a side effect here: the damaged file is renamed, so the path is free and the
    // next round can write its own bad text there.
    EXPECT_EQ(Leaderboards::Load(Path()).Boards.Count(), 0) << bad;
    EXPECT_FALSE(std::filesystem::exists(Path())) << bad << ": moved aside";
    int aside = 0;
    // Counts the names that begin with the corrupt prefix; rfind with position 0 matches at the
    // start only. Each one found is removed so that the next round counts from zero again.
    for (const auto& e : std::filesystem::directory_iterator(DataDir()))
      if (e.path().filename().string().rfind("leaderboards.json.corrupt-", 0) == 0) {
        ++aside;
        std::filesystem::remove(e.path());
      }
    EXPECT_EQ(aside, 1) << bad;
  }
}

// A first score of a new player may come before any save made the data folder.
TEST_F(LeaderboardFile, TheFirstScoreMakesTheDataFolder) {
  // Neither "fresh" nor "strideon" exists yet, so Save has to create nested folders, not just the
  // last one.
  const std::string path = (TempDir() / "fresh" / "strideon" / "leaderboards.json").string();
  LeaderboardTable t;
  Leaderboards::Submit(t, kTimes, {"a", "A", 5300, 1});
  ASSERT_TRUE(Leaderboards::Save(path, t));
  EXPECT_EQ(Leaderboards::Ranked(Leaderboards::Load(path), kTimes), Leaderboards::Ranked(t, kTimes));
}

// The local service: scores kept in the data folder, callbacks once on the main thread,
// the silent sign-in refused after a sign-out until the prompt signs in again.
TEST_F(LeaderboardFile, TheLocalServiceSubmitsSignsOutAndSignsInAgain) {
  auto service = std::make_shared<LocalGamesService>((TempDir() / "cloud").string());
  GamesService::Install(service);
  std::vector<bool> results;
  // All three callbacks append to one vector, which records their order as well as their results.
  // Lower is better on this board, so 6100 does not beat 5800, yet it is still reported as true.
  service->SubmitScore("board_T01_FirstSteps", 5800, [&](bool ok) { results.push_back(ok); });
  service->SubmitScore("board_T01_FirstSteps", 6100, [&](bool ok) { results.push_back(ok); });
  service->SubmitScore("undeclared", 1, [&](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(results.empty()) << "never inside the call";
  // Draining finishes the file work but does not deliver the answers; those wait for RunPending,
  // so both steps are needed in this order.
  ASSERT_TRUE(service->Drain(5000));
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(results, (std::vector<bool>{false, true, true}))
      << "the undeclared board's refusal is dispatched first, the file work follows in order";
  std::vector<LeaderboardScore> scores;
  int loads = 0;
  service->LoadScores("board_T01_FirstSteps", [&](std::vector<LeaderboardScore> s) {
    ++loads;
    scores = std::move(s);
  });
  ASSERT_TRUE(service->Drain(5000));
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(loads, 1);
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].Score, 5800) << "the player's best";
  EXPECT_EQ(scores[0].Player, service->PlayerId());

  const std::string id = service->PlayerId();
  service->SignOut();
  EXPECT_FALSE(service->IsSignedIn());
  EXPECT_EQ(service->PlayerId(), id) << "the id stays, so replays keep their owner";
  std::vector<SignInStatus> statuses;
  // Four requests in a row: silent after the sign-out gives NotAuthenticated, a prompt answered no
  // gives Canceled, a prompt answered yes gives Success, and silent then works again. One
  // RunPending afterwards delivers all four, in call order.
  service->SignInSilently([&](SignInStatus s) { statuses.push_back(s); });
  GamesService::SignInPrompt = [](std::function<void(bool)> answer) { answer(false); };
  service->SignInWithPrompt([&](SignInStatus s) { statuses.push_back(s); });
  GamesService::SignInPrompt = [](std::function<void(bool)> answer) { answer(true); };
  service->SignInWithPrompt([&](SignInStatus s) { statuses.push_back(s); });
  service->SignInSilently([&](SignInStatus s) { statuses.push_back(s); });
  GamesService::SignInPrompt = nullptr;
  MainThreadDispatcher::RunPending();
  EXPECT_EQ(statuses, (std::vector<SignInStatus>{SignInStatus::NotAuthenticated, SignInStatus::Canceled,
                                                  SignInStatus::Success, SignInStatus::Success}));
  EXPECT_TRUE(service->IsSignedIn());
}

}  // namespace
