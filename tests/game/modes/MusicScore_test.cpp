/*
 * Feeds small JSON scores to the parser and the parsed tracks to the synthesiser. Good input must
 * yield the stated fields, and broken input must raise an engine::Error whose message points to
 * the fault. Rendering is checked for repeatability, length, peak level and silence, using tracks
 * that come out of the same parser.
 */
#include "game/modes/authoring/MusicScore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/modes/authoring/MusicSynth.h"

namespace Varnholt::Strideon::Authoring {
namespace {

// A valid one-track score with `field` (a JSON member, or "") added to the track.
std::string Score(const std::string& field) {
  // The field goes in after "form", so a field the track already has appears twice: with "tempo":
  // 10 the object holds 120 and then 10, and the SlowTempo case relies on the later one counting.
  return R"({"tracks": [{"file": "A.ogg", "title": "A", "artist": "B", "tempo": 120,
    "form": [{"bars": 2, "parts": ["pad", "drums"]}])" +
         (field.empty() ? "" : ", " + field) + "}]}";
}

TEST(MusicScore, ReadsATrackWithItsDefaults) {
  const MusicScore score = ParseMusicScore(Score(R"("scale": "dorian", "progression": [0, 3])"));
  ASSERT_EQ(score.tracks.size(), 1u);
  const MusicScoreTrack& t = score.tracks[0];
  EXPECT_EQ(t.title, "A");
  EXPECT_EQ(t.scale, "dorian");
  EXPECT_EQ(t.Bars(), 2);
  EXPECT_DOUBLE_EQ(t.Seconds(), 4.0);  // 2 bars of 4 beats at 120 per minute
  EXPECT_TRUE(t.form[0].Has("drums"));
  EXPECT_FALSE(t.form[0].Has("lead"));
}

// `name` becomes the test's suffix, so it must be unique and alphanumeric; `says` is a fragment
// expected within the error's text.
struct BadScore {
  const char* name;
  std::string text;
  const char* says;
};

class MusicScoreBad : public ::testing::TestWithParam<BadScore> {};

TEST_P(MusicScoreBad, IsRefusedNamingTheFault) {
  try {
    ParseMusicScore(GetParam().text);
    // Reached only if parsing did not throw. An exception of another type passes the catch below
    // and fails the test too.
    FAIL() << "accepted";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
  }
}

// Faults in the form or in required members need a whole document, since Score's own are valid.
// The last pattern is 16 characters long, so its length is right and its characters must be what
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Scores, MusicScoreBad,
    ::testing::Values(BadScore{"NotJson", "{tracks", "not JSON"}, BadScore{"NoTracks", "{}", "no \"tracks\""},
                      BadScore{"PathInFile", R"({"tracks": [{"file": "../x.ogg"}]})", "plain name"},
                      BadScore{"NotOgg", R"({"tracks": [{"file": "x.wav"}]})", "plain name"},
                      BadScore{"NoArtist", R"({"tracks": [{"file": "x.ogg", "title": "T"}]})", "artist"},
                      BadScore{"SlowTempo", Score(R"("tempo": 10)"), "tempo"},
                      BadScore{"TempoText", Score(R"("tempo": "fast")"), "wrong type"},
                      BadScore{"Scale", Score(R"("scale": "klingon")"), "unknown scale"},
                      BadScore{"Degree", Score(R"("progression": [0, 7])"), "degree"},
                      BadScore{"Part", R"({"tracks": [{"file": "A.ogg", "title": "A", "artist": "B",
                                 "form": [{"bars": 2, "parts": ["kazoo"]}]}]})",
                               "unknown part \"kazoo\""},
                      BadScore{"NoBars", R"({"tracks": [{"file": "A.ogg", "title": "A", "artist": "B",
                                 "form": [{"bars": 0}]}]})",
                               "bars"},
                      BadScore{"ShortPattern", Score(R"("kick": "x...x...")"), "16 steps"},
                      BadScore{"PatternLetters", Score(R"("bass": "0...0...0...0..7")"), "16 steps"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicSynth, RendersTheSameSamplesEveryTimeWithHeadroom) {
  const MusicScoreTrack t = ParseMusicScore(Score(R"("seed": 5)")).tracks[0];
  const auto a = RenderMusicTrack(t, 24000);
  const auto b = RenderMusicTrack(t, 24000);
  ASSERT_EQ(a.samples, b.samples);
  EXPECT_EQ(a.channels, 2);
  // 4 seconds at 24000 make at least 96000 frames; a longer render is allowed.
  EXPECT_GE(a.Frames(), static_cast<std::size_t>(t.Seconds() * 24000));
  float peak = 0.0f;
  for (float v : a.samples) peak = std::max(peak, std::abs(v));
  EXPECT_LE(peak, kMusicPeak + 1e-6f);
  // The lower bound keeps a silent or very faint render from passing.
  EXPECT_GT(peak, 0.5f * kMusicPeak);
}

TEST(MusicSynth, ASectionWithoutPartsIsSilent) {
  // One bar at 120 lasts 2 seconds, so the sections meet at frame 48000. With the empty bar first,
  // no earlier sound can ring into it.
  const MusicScoreTrack t =
      ParseMusicScore(R"({"tracks": [{"file": "A.ogg", "title": "A", "artist": "B", "tempo": 120,
        "form": [{"bars": 1, "parts": []}, {"bars": 1, "parts": ["pad"]}]}]})")
          .tracks[0];
  const auto pcm = RenderMusicTrack(t, 24000);
  float first = 0.0f, second = 0.0f;
  for (std::size_t i = 0; i < pcm.Frames(); ++i) {
    // Samples are interleaved in pairs, so this reads the left channel only.
    const float v = std::abs(pcm.samples[2 * i]);
    (i < 2 * 24000 ? first : second) = std::max(i < 2 * 24000 ? first : second, v);
  }
  EXPECT_EQ(first, 0.0f);
  EXPECT_GT(second, 0.1f);
}

}  // namespace
}  // namespace Varnholt::Strideon::Authoring
