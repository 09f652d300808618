/*
 * Reads the music score's JSON into plain structs and refuses it at the first field it can't use.
 * Parsing goes track by track through two helpers: Get supplies a default for a missing key and
 * Pattern also checks a sixteen-step string. Errors carry the track's index and, once known, its
 * file name. The synthesiser relies on these checks: it indexes patterns, scales and progressions
 * without testing them again.
 */
#include "game/modes/authoring/MusicScore.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"

namespace Varnholt::Strideon::Authoring {
namespace {

using nlohmann::json;

// A section's part names are checked against this list; a part the synthesiser learns to play must
// be added here too, or the score is rejected.
const std::vector<std::string> kParts = {"pad", "bass", "arp", "lead", "drums", "hats"};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw engine::Error("music score: " + where + ": " + what);
}

template <typename T>
T Get(const json& j, const char* key, T fallback, const std::string& where) {
  // A missing key gives the fallback, but a key that is present with null or text where a number
  // belongs fails. `contains` is false for a value that isn't an object, so such a value yields
  // the fallbacks.
  if (!j.contains(key)) return fallback;
  try {
    return j.at(key).get<T>();
  } catch (const json::exception&) {
    Fail(where, std::string("\"") + key + "\" has the wrong type");
  }
}

std::string Pattern(const json& j, const char* key, const std::string& fallback, const std::string& allowed,
                    const std::string& where) {
  std::string p = Get<std::string>(j, key, fallback, where);
  // The length must be exact because the synthesiser reads steps 0 to 15 directly. A default
  // pattern passes through the same check.
  if (p.size() != 16 || p.find_first_not_of(allowed) != std::string::npos)
    Fail(where, std::string("\"") + key + "\" must be 16 steps of \"" + allowed + "\"");
  return p;
}

}  // namespace

bool MusicSection::Has(const std::string& part) const {
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

int MusicScoreTrack::Bars() const {
  int n = 0;
  for (const MusicSection& s : form) n += s.bars;
  return n;
}

// Four beats a bar: 32 bars at tempo 120 last 32 * 4 * 60 / 120 = 64 seconds. `tempo` must not be
// 0, which the parser's range ensures.
double MusicScoreTrack::Seconds() const { return Bars() * 4.0 * 60.0 / tempo; }

const std::vector<int>& ScaleSteps(const std::string& scale) {
  // The table is static, so the returned reference stays valid after the call; the synthesiser
  // keeps one for a whole render. A scale needs exactly seven steps, since degrees wrap at 7.
  static const std::map<std::string, std::vector<int>> scales = {
      {"major", {0, 2, 4, 5, 7, 9, 11}},  {"minor", {0, 2, 3, 5, 7, 8, 10}},
      {"dorian", {0, 2, 3, 5, 7, 9, 10}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
      {"phrygian", {0, 1, 3, 5, 7, 8, 10}}, {"lydian", {0, 2, 4, 6, 7, 9, 11}}};
  auto it = scales.find(scale);
  if (it == scales.end()) throw engine::Error("music score: unknown scale \"" + scale + "\"");
  return it->second;
}

MusicScore ParseMusicScore(const std::string& text) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    throw engine::Error(std::string("music score: not JSON: ") + e.what());
  }
  if (!doc.is_object() || !doc.contains("tracks") || !doc["tracks"].is_array())
    throw engine::Error("music score: no \"tracks\" list");
  MusicScore score;
  int index = 0;
  for (const json& t : doc["tracks"]) {
    const std::string where = "track " + std::to_string(index++);
    if (!t.is_object()) Fail(where, "not an object");
    MusicScoreTrack track;
    track.file = Get<std::string>(t, "file", "", where);
    // Five characters is the shortest name with something before ".ogg". The size is tested first,
    // so the `substr` offset can't wrap below zero.
    if (track.file.size() < 5 || track.file.substr(track.file.size() - 4) != ".ogg" ||
        !engine::Assets::IsPlainName(track.file))
      Fail(where, "\"file\" must be a plain name ending in .ogg");
    // From here errors name the file as well as the index, as in "track 0 (Name.ogg)".
    const std::string named = where + " (" + track.file + ")";
    track.title = Get<std::string>(t, "title", "", named);
    track.artist = Get<std::string>(t, "artist", "", named);
    if (track.title.empty() || track.artist.empty()) Fail(named, "needs a title and an artist");
    track.tempo = Get<float>(t, "tempo", track.tempo, named);
    if (!(track.tempo >= 40.0f && track.tempo <= 240.0f)) Fail(named, "\"tempo\" must lie in 40..240");
    track.root = Get<int>(t, "root", track.root, named);
    if (track.root < 24 || track.root > 84) Fail(named, "\"root\" must be a MIDI note in 24..84");
    track.scale = Get<std::string>(t, "scale", track.scale, named);
    try {
      // Called for its exception alone: a bad scale is caught here and reported with the track's
      // name.
      ScaleSteps(track.scale);
    } catch (const engine::Error&) {
      Fail(named, "unknown scale \"" + track.scale + "\"");
    }
    // Left out, the progression stays on the tonic chord. An empty list is refused because the
    // synthesiser takes the bar number modulo its length.
    track.progression = Get<std::vector<int>>(t, "progression", {0}, named);
    if (track.progression.empty()) Fail(named, "\"progression\" is empty");
    for (int d : track.progression)
      if (d < 0 || d > 6) Fail(named, "a chord of \"progression\" is not a degree 0..6");
    if (!t.contains("form") || !t["form"].is_array() || t["form"].empty()) Fail(named, "no \"form\"");
    for (const json& s : t["form"]) {
      MusicSection section;
      // A section without "bars", or one that isn't an object, reads as 0 bars and fails the range
      // check below.
      section.bars = Get<int>(s, "bars", 0, named);
      if (section.bars <= 0 || section.bars > 256) Fail(named, "a section needs 1..256 \"bars\"");
      // "parts" may be left out; the section then counts its bars but plays nothing.
      section.parts = Get<std::vector<std::string>>(s, "parts", {}, named);
      for (const std::string& p : section.parts)
        if (std::find(kParts.begin(), kParts.end(), p) == kParts.end()) Fail(named, "unknown part \"" + p + "\"");
      track.form.push_back(std::move(section));
    }
    track.kick = Pattern(t, "kick", track.kick, "x.", named);
    track.snare = Pattern(t, "snare", track.snare, "x.", named);
    track.hat = Pattern(t, "hat", track.hat, "x.", named);
    track.bass = Pattern(t, "bass", track.bass, "085.", named);
    track.lead = Get<std::string>(t, "lead", track.lead, named);
    // The synthesiser takes an unknown shape name for a sine, so a misspelt one has to be caught
    // here.
    if (track.lead != "sine" && track.lead != "triangle" && track.lead != "square" && track.lead != "saw")
      Fail(named, "unknown \"lead\" \"" + track.lead + "\"");
    // Brightness and swing are pulled into range instead of being refused: a brightness of 1.7
    // becomes 1.
    track.brightness = std::clamp(Get<float>(t, "brightness", track.brightness, named), 0.0f, 1.0f);
    track.swing = std::clamp(Get<float>(t, "swing", track.swing, named), 0.0f, 0.5f);
    track.seed = Get<unsigned>(t, "seed", track.seed, named);
    score.tracks.push_back(std::move(track));
  }
  return score;
}

MusicScore LoadMusicScore() { return ParseMusicScore(engine::Assets::ReadText("music/Score.json")); }

}  // namespace Varnholt::Strideon::Authoring
