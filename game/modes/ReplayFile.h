#pragma once
// Replay files: a Replay as compact JSON (members in declaration order, floats as the
// plain JsonUtil style writes them), through the saves' keyed text transform keyed with
// the slot key alone, stored as UTF-16LE without a byte-order mark.
//
// The writer builds the text directly (its bytes equal JsonUtil's); the reader parses
// the decoded units straight into a Replay, refusing what no recording can hold:
// an odd byte count, more than kMaxFileBytes, bad JSON or a wrong key (which gives
// garbage), nesting deeper than kMaxDepth, more than kMaxFrames frames, kMaxStates
// states a frame or kMaxLimbs limbs a state, a number that is not finite or beyond
// kMaxMagnitude, a string longer than kMaxStringUnits. Members it does not know are
// skipped; a missing member keeps its default.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/AtomicFile.h"
#include "game/modes/Replay.h"

namespace Varnholt::Strideon::Gameplay::Managers {

inline constexpr std::size_t kMaxReplayFileBytes = std::size_t{64} << 20;
inline constexpr int kMaxReplayDepth = 16;
inline constexpr std::size_t kMaxReplayFrames = 200000;
inline constexpr std::size_t kMaxReplayStates = 16;
inline constexpr std::size_t kMaxReplayLimbs = 64;
inline constexpr double kMaxReplayMagnitude = 1e5;
inline constexpr std::size_t kMaxReplayStringUnits = 256;

// The most frames of `states` puppets of at most `limbs` limbs each that a recording may
// hold so that its file, however long its numbers' text, still reads back (within
// kMaxReplayFileBytes and kMaxReplayFrames).
std::size_t MostRecordedFrames(std::size_t states, std::size_t limbs);

// The compact JSON text (UTF-8). Throws engine::Error for a string that is not UTF-8.
std::string ReplayJson(const Replay& replay);
// The same text as UTF-16 code units.
std::u16string ReplayText(const Replay& replay);
// The file's bytes under `slotKey`; false for a string that is not UTF-8.
bool EncodeReplay(const Replay& replay, std::string_view slotKey, std::vector<uint8_t>& out);

// A replay file's bytes (engine::io::ReadFile, at most kMaxReplayFileBytes), read into
// room for the file's size taken first, so they are not moved as they grow.
engine::io::FileResult ReadReplayFile(const std::string& path, std::vector<uint8_t>& bytes);

// The Replay of a file's bytes under `slotKey`, or none with the reason in `error`.
std::optional<Replay> DecodeReplay(const uint8_t* data, std::size_t size, std::string_view slotKey,
                                   std::string* error = nullptr);
// The Replay of JSON text held as UTF-16 units (already through the transform).
std::optional<Replay> ParseReplay(std::u16string_view text, std::string* error = nullptr);

// "<dataPath>/<slotKey>_replay_<taskCode>", or none when the key or code is outside the
// saves' patterns or the path would leave the data folder.
std::optional<std::string> ReplayPath(const std::string& dataPath, std::string_view slotKey,
                                      std::string_view taskCode);

}  // namespace Varnholt::Strideon::Gameplay::Managers
