#pragma once
// The local leaderboards: the boards the game declares (assets/config/leaderboards.json,
// in their order: task times where lower is better, counts where higher is), and the
// scores the local games service keeps for them in "leaderboards.json" of the data folder.
//
// Each player has one entry a board, their best, dated when it was made; ranks go best
// first, ties to the earlier date. The file is JsonUtil's text written atomically; one
// that does not read is moved aside ("leaderboards.json.corrupt-<seconds>") and the
// boards start empty. Scores for boards that are not declared are refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/FieldVisitor.h"
#include "game/core/SerializableDictionary.h"

namespace Varnholt::Strideon::IO {

struct LeaderboardBoard {
  std::string Id;
  std::string Title;
  bool HigherIsBetter = false;
  // Scores are milliseconds, shown m:ss.fff; otherwise whole counts.
  bool Time = false;
  void Visit(engine::FieldVisitor& v) {
    v.Field("Id", Id);
    v.Field("Title", Title);
    v.Field("HigherIsBetter", HigherIsBetter);
    v.Field("Time", Time);
  }
};

struct LeaderboardScore {
  std::string Player;
  std::string Name;
  int64_t Score = 0;
  // Milliseconds since the epoch when the score was made.
  int64_t Date = 0;
  void Visit(engine::FieldVisitor& v) {
    v.Field("Player", Player);
    v.Field("Name", Name);
    v.Field("Score", Score);
    v.Field("Date", Date);
  }
  bool operator==(const LeaderboardScore&) const = default;
};

struct LeaderboardTable {
  Utils::SerializableDictionary<std::string, std::vector<LeaderboardScore>> Boards;
  void Visit(engine::FieldVisitor& v) { v.Field("Boards", Boards); }
};

class Leaderboards {
 public:
  static constexpr const char* kFileName = "leaderboards.json";

  // The declared boards in their order (read once; none when the file is missing or bad).
  static const std::vector<LeaderboardBoard>& Declared();
  static const LeaderboardBoard* Find(const std::string& id);

  // The table in `path`; empty when absent, moved aside first when it does not read.
  static LeaderboardTable Load(const std::string& path);
  static bool Save(const std::string& path, const LeaderboardTable& table);

  // Keeps `score` as the player's entry when it is their first or beats their best.
  // True when the board is known (whether or not the score was kept).
  static bool Submit(LeaderboardTable& table, const LeaderboardBoard& board, const LeaderboardScore& score);
  // The board's entries, best first, ties to the earlier date.
  static std::vector<LeaderboardScore> Ranked(const LeaderboardTable& table, const LeaderboardBoard& board);

  // "1:07.250" for a time board's milliseconds, "12" for a count.
  static std::string FormatScore(const LeaderboardBoard& board, int64_t score);
};

}  // namespace Varnholt::Strideon::IO
