/*
 * Reads the declared boards once and keeps the players' scores as JSON text on disk. Submit and
 * Ranked work on a table in memory, so recording a score takes Load, Submit and Save in that
 * order. That sequence takes no lock: two of them on one path must not overlap, or the later Save
 * drops the other's score.
 */
#include "game/persistence/Leaderboards.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileLayer.h"
#include "engine/serial/Assets.h"
#include "game/core/JsonUtil.h"

namespace Varnholt::Strideon::IO {

namespace {

struct Declarations {
  std::vector<LeaderboardBoard> Boards;
  void Visit(engine::FieldVisitor& v) { v.Field("Boards", Boards); }
};

constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// Strict in both directions, so an equal score does not replace the stored one and the earlier
// date stands.
bool Better(const LeaderboardBoard& board, int64_t a, int64_t b) { return board.HigherIsBetter ? a > b : a < b; }

}  // namespace

const std::vector<LeaderboardBoard>& Leaderboards::Declared() {
  // The failure is caught inside the initialiser, so an empty result is kept as well and the file
  // is not tried again.
  static const std::vector<LeaderboardBoard> boards = [] {
    try {
      return Utils::JsonUtil::Deserialize<Declarations>(engine::Assets::ReadText("config/leaderboards.json")).Boards;
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("leaderboards: ") + e.what() + "; no boards");
      return std::vector<LeaderboardBoard>{};
    }
  }();
  return boards;
}

// The pointer leads into the static vector of Declared, so callers may keep it while the program
// runs; an unknown id gives nullptr.
const LeaderboardBoard* Leaderboards::Find(const std::string& id) {
  for (const LeaderboardBoard& b : Declared())
    if (b.Id == id) return &b;
  return nullptr;
}

LeaderboardTable Leaderboards::Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  auto read = engine::io::ReadFile(path, bytes, kMaxFileBytes);
  if (!read.ok) {
    if (read.error != ENOENT) engine::Log::Warning("leaderboards not read: " + read.Describe());
    // A missing file or another read error ends here with the file left in place. Only a file over
    // the size limit, or one whose text does not parse, goes on to be moved aside.
    if (read.error != EFBIG) return {};
  } else {
    try {
      return Utils::JsonUtil::Deserialize<LeaderboardTable>(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("leaderboards: ") + e.what());
    }
  }
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string aside = path + ".corrupt-" + std::to_string(now);
  if (engine::io::FileLayer::Current().Rename(path, aside) != 0)
    engine::Log::Warning("leaderboards: " + path + " not moved aside: " + std::strerror(errno));
  else
    engine::Log::Warning("leaderboards: " + path + " did not read; moved to " + aside + ", starting empty");
  return {};
}

bool Leaderboards::Save(const std::string& path, const LeaderboardTable& table) {
  std::string text;
  try {
    text = Utils::JsonUtil::Serialize(table, true);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("leaderboards: ") + e.what());
    return false;
  }
  // A first score can come before anything else made the data folder.
  std::error_code ec;
  // A bare file name has no parent to create. An error from the creation is not checked, because
  // the write below then fails and reports it.
  if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ec);
  auto result = engine::io::WriteFileAtomic(path, text);
  if (!result.ok) engine::Log::Warning("leaderboards not written: " + result.Describe());
  return result.ok;
}

bool Leaderboards::Submit(LeaderboardTable& table, const LeaderboardBoard& board, const LeaderboardScore& score) {
  if (board.Id.empty()) return false;
  std::vector<LeaderboardScore> entries;
  // This is a copy of the board's entries; the table changes only when Set writes it back.
  table.Boards.TryGetValue(board.Id, entries);
  auto mine = std::find_if(entries.begin(), entries.end(),
                           [&](const LeaderboardScore& e) { return e.Player == score.Player; });
  // With lower better and 67250 stored, 70000 updates only the shown name, while 65000 replaces
  // the whole entry, date included.
  if (mine == entries.end())
    entries.push_back(score);
  else if (Better(board, score.Score, mine->Score))
    *mine = score;
  else
    mine->Name = score.Name;
  table.Boards.Set(board.Id, entries);
  return true;
}

std::vector<LeaderboardScore> Leaderboards::Ranked(const LeaderboardTable& table, const LeaderboardBoard& board) {
  std::vector<LeaderboardScore> entries;
  table.Boards.TryGetValue(board.Id, entries);
  std::stable_sort(entries.begin(), entries.end(), [&](const LeaderboardScore& a, const LeaderboardScore& b) {
    if (a.Score != b.Score) return Better(board, a.Score, b.Score);
    return a.Date < b.Date;
  });
  return entries;
}

std::string Leaderboards::FormatScore(const LeaderboardBoard& board, int64_t score) {
  if (!board.Time) return std::to_string(score);
  const bool negative = score < 0;
  // Negating as unsigned stays defined for the lowest int64_t, which has no positive signed
  // counterpart.
  const uint64_t ms = negative ? 0 - static_cast<uint64_t>(score) : static_cast<uint64_t>(score);
  char buf[48];
  // 67250 gives 67250 / 60000 = 1, 67250 / 1000 % 60 = 7 and 67250 % 1000 = 250, so 1:07.250.
  // Minutes do not roll over into hours.
  std::snprintf(buf, sizeof buf, "%s%llu:%02llu.%03llu", negative ? "-" : "",
                static_cast<unsigned long long>(ms / 60000), static_cast<unsigned long long>(ms / 1000 % 60),
                static_cast<unsigned long long>(ms % 1000));
  return buf;
}

}  // namespace Varnholt::Strideon::IO
