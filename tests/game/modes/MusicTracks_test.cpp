// The committed music: every track of the score is there, decodes, lasts 1.5 to 3 minutes,
// is neither clipped nor silent anywhere, and has low, middle and high sound in it.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/serial/Assets.h"
#include "game/modes/authoring/MusicScore.h"
#include "game/modes/authoring/MusicTrackList.h"

namespace Varnholt::Strideon::Authoring {
namespace {

// Energy of the left channel in [lo, hi) Hz over windows of 4096 frames taken
// every `every` frames, as shares of the whole.
std::vector<double> BandShares(const engine::audio::PcmData& pcm, const std::vector<double>& edges,
                               std::size_t every) {
  constexpr std::size_t n = 4096;
  std::vector<double> bands(edges.size() - 1, 0.0);
  double total = 0.0;
  for (std::size_t at = 0; at + n < pcm.Frames(); at += every) {
    std::vector<std::complex<double>> x(n);
    for (std::size_t i = 0; i < n; ++i)
      x[i] = pcm.samples[(at + i) * 2] * (0.5 - 0.5 * std::cos(2 * M_PI * i / n));  // Hann
    // Iterative radix-2 FFT.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
      std::size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
      const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
      for (std::size_t i = 0; i < n; i += len) {
        std::complex<double> wk = 1.0;
        for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
          const auto u = x[i + k], v = x[i + k + len / 2] * wk;
          x[i + k] = u + v;
          x[i + k + len / 2] = u - v;
        }
      }
    }
    for (std::size_t k = 1; k < n / 2; ++k) {
      const double hz = static_cast<double>(k) * pcm.frequency / n;
      const double e = std::norm(x[k]);
      total += e;
      for (std::size_t b = 0; b + 1 < edges.size(); ++b)
        if (hz >= edges[b] && hz < edges[b + 1]) bands[b] += e;
    }
  }
  for (double& b : bands) b /= total;
  return bands;
}

TEST(MusicTracks, EveryTrackOfTheScoreIsThereAndSoundsRight) {
  const MusicScore score = LoadMusicScore();
  ASSERT_GE(score.tracks.size(), 5u);
  std::set<std::string> titles;
  std::uintmax_t bytes = 0;
  for (const MusicScoreTrack& track : score.tracks) {
    SCOPED_TRACE(track.file);
    EXPECT_TRUE(titles.insert(track.title).second) << "two tracks named " << track.title;
    const std::string path = engine::Assets::Path("music/" + track.file);
    ASSERT_TRUE(std::filesystem::exists(path)) << "rerun build/author_music";
    bytes += std::filesystem::file_size(path);

    engine::audio::PcmData pcm;
    std::string error;
    ASSERT_TRUE(engine::audio::DecodeAudioFile(path, pcm, error)) << error;
    ASSERT_EQ(pcm.channels, 2);
    const double seconds = static_cast<double>(pcm.Frames()) / pcm.frequency;
    EXPECT_GE(seconds, 90.0);
    EXPECT_LE(seconds, 180.0);
    EXPECT_GE(seconds, track.Seconds()) << "the form is cut short";
    // The streamed clip, as the music player plays it, knows the same length.
    EXPECT_EQ(engine::AudioClip::Streamed(path)->Samples(), static_cast<int64_t>(pcm.Frames()));

    // Not clipped: headroom everywhere.
    float peak = 0.0f;
    for (float v : pcm.samples) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.97f);
    EXPECT_GT(peak, 0.5f);

    // Not silent: every two seconds up to the final fade carry sound (above -40 dBFS),
    // and the two sides differ (stereo, not mono twice).
    const std::size_t window = 2 * static_cast<std::size_t>(pcm.frequency);
    double sideDifference = 0.0;
    for (std::size_t at = 0; at + window < pcm.Frames() - 3 * static_cast<std::size_t>(pcm.frequency);
         at += window) {
      double sum = 0.0;
      for (std::size_t i = at; i < at + window; ++i) {
        const double l = pcm.samples[2 * i], r = pcm.samples[2 * i + 1];
        sum += 0.5 * (l * l + r * r);
        sideDifference += std::abs(l - r);
      }
      EXPECT_GT(std::sqrt(sum / window), 0.01) << "quiet from " << at / pcm.frequency << " s";
    }
    EXPECT_GT(sideDifference / static_cast<double>(pcm.Frames()), 1e-3);

    // Bass and kick, chords and melody, hats and overtones: each band holds a share.
    const auto shares = BandShares(pcm, {20, 250, 2500, 16000}, pcm.frequency / 2);
    EXPECT_GT(shares[0], 0.1) << "little low sound";
    EXPECT_GT(shares[1], 0.1) << "little middle sound";
    EXPECT_GT(shares[2], 0.001) << "little high sound";
  }
  EXPECT_LT(bytes, 12u * 1024 * 1024);

  // The player's list names the same files, and each plays.
  auto list = ScoreMusicTracks();
  ASSERT_EQ(list.size(), score.tracks.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Title, score.tracks[i].title);
    EXPECT_TRUE(list[i].Playable()) << list[i].Clip;
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::Authoring
