#pragma once
// The music tracks' short score descriptions (assets/music/Score.json): per track its
// file, title and artist, tempo, key, chord progression, sections with the parts that
// play in them, drum and bass patterns, and the seed of its generated melody. The
// synthesiser (MusicSynth.h) renders a track from this; the music player's track list
// takes its titles, artists and files from it.
#include <string>
#include <vector>

namespace Varnholt::Strideon::Authoring {

// One section of a track's form: `bars` bars with the named parts playing
// ("pad", "bass", "arp", "lead", "drums", "hats").
struct MusicSection {
  int bars = 0;
  std::vector<std::string> parts;
  bool Has(const std::string& part) const;
};

struct MusicScoreTrack {
  std::string file;    // the Ogg file beside the score ("Name.ogg")
  std::string title;
  std::string artist;
  float tempo = 100.0f;  // beats (quarter notes) per minute
  int root = 57;         // the key's tonic as a MIDI note (57 = A3)
  std::string scale = "minor";  // minor, major, dorian, mixolydian, phrygian, lydian
  std::vector<int> progression;  // a chord per bar: scale degree from 0, cycled
  std::vector<MusicSection> form;
  // Sixteen steps a bar: 'x' a hit, '.' rest.
  std::string kick = "x...x...x...x...";
  std::string snare = "....x.......x...";
  std::string hat = "..x...x...x...x.";
  // Sixteen steps a bar: '0' the chord's root, '8' an octave up, '5' its fifth, '.' rest.
  std::string bass = "0...0...0..50...";
  std::string lead = "sine";   // sine, triangle, square, saw
  float brightness = 0.5f;     // 0..1: how open the filters are
  float swing = 0.0f;          // 0..0.5: delay of the off sixteenths, in steps
  unsigned seed = 1;           // of the melody

  // Bars of the whole form, and its length in seconds (without the last notes' release).
  int Bars() const;
  double Seconds() const;
};

struct MusicScore {
  std::vector<MusicScoreTrack> tracks;
};

// Parses a score; throws engine::Error naming the track and field at fault (an unknown
// scale or part, a pattern not 16 steps long, a tempo outside 40..240, no bars, a file
// name that is not a plain "*.ogg" name).
MusicScore ParseMusicScore(const std::string& json);
// The score of assets/music/Score.json.
MusicScore LoadMusicScore();

// Semitones above the tonic of each of the scale's seven degrees; throws engine::Error for
// an unknown scale.
const std::vector<int>& ScaleSteps(const std::string& scale);

}  // namespace Varnholt::Strideon::Authoring
