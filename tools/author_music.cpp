// Authoring command: the music tracks.
//
//   build/author_music [--only FILE] [--quality Q]
//
// Renders every track of assets/music/Score.json with the synthesiser and writes it
// beside the score as Ogg Vorbis (libvorbis; Opus through libopus when that is missing).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/audio/AudioFileEncoder.h"
#include "engine/serial/Assets.h"
#include "game/modes/authoring/MusicScore.h"
#include "game/modes/authoring/MusicSynth.h"

namespace {

constexpr float kDefaultQuality = 2.0f;  // Vorbis quality: about 96 kbit/s at 48 kHz stereo
// Allowed track length in seconds, both ends included.
constexpr double kShortest = 90.0, kLongest = 180.0;

void Usage() {
  std::printf(
      "usage: author_music [--only FILE] [--quality Q]\n"
      "  Renders the tracks of assets/music/Score.json (or only the one written to FILE) and\n"
      "  writes each as assets/music/FILE, Ogg Vorbis at quality Q (default %.1f).\n",
      kDefaultQuality);
}

}  // namespace

int main(int argc, char** argv) {
  namespace A = Varnholt::Strideon::Authoring;
  std::string only;
  float quality = kDefaultQuality;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--quality" && i + 1 < argc) {
      char* end = nullptr;
      quality = std::strtof(argv[++i], &end);
      // Accepts the range only when the whole value was parsed, so "5x" is refused. The negated
      // form also refuses NaN, which fails both comparisons.
      if (!end || *end || !(quality >= -1.0f && quality <= 10.0f)) {
        std::fprintf(stderr, "author_music: --quality takes a number from -1 to 10\n");
        return 2;
      }
    } else {
      // Help, unknown options and an option lacking its value all end here; only help exits with
      // 0.
      Usage();
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  try {
    const A::MusicScore score = A::LoadMusicScore();
    // Without --only there is nothing to look for, so the check after the loop cannot fail, even
    // for a score with no tracks.
    bool found = only.empty();
    std::uintmax_t total = 0;
    for (const A::MusicScoreTrack& track : score.tracks) {
      const std::string path = engine::Assets::Path("music/" + track.file);
      if (!only.empty() && track.file != only) {
        // Skipped tracks still add the size of their existing file, so the total printed at the
        // end covers the whole set and not just the track rendered now.
        if (std::filesystem::exists(path)) total += std::filesystem::file_size(path);
        continue;
      }
      found = true;
      // Checked before rendering, so a track of the wrong length costs no synthesis. Tracks
      // handled earlier in the loop stay written.
      if (track.Seconds() < kShortest || track.Seconds() > kLongest) {
        std::fprintf(stderr, "author_music: %s lasts %.1f s, outside %.0f..%.0f s\n", track.file.c_str(),
                     track.Seconds(), kShortest, kLongest);
        return 1;
      }
      const engine::audio::PcmData pcm = A::RenderMusicTrack(track);
      std::string error;
      // The encoder reports failure through its return value and the error text, so it needs its
      // own exit besides the catch below.
      if (!engine::audio::EncodeOggFile(path, pcm, quality, error)) {
        std::fprintf(stderr, "author_music: %s\n", error.c_str());
        return 1;
      }
      const auto bytes = std::filesystem::file_size(path);
      total += bytes;
      // The printed length is that of the rendered sound, not the score's figure: 4,800,000 frames
      // at 48,000 Hz give 100.0 s.
      std::printf("%s: \"%s\" by %s, %.1f s, %.0f KiB\n", track.file.c_str(), track.title.c_str(),
                  track.artist.c_str(), static_cast<double>(pcm.Frames()) / pcm.frequency, bytes / 1024.0);
    }
    if (!found) {
      std::fprintf(stderr, "author_music: no track is written to %s\n", only.c_str());
      return 1;
    }
    std::printf("music: %.2f MiB in all\n", total / (1024.0 * 1024.0));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "author_music: %s\n", e.what());
    return 1;
  }
  return 0;
}
