#pragma once
// The widget buttons' hover and click sounds, synthesised: 16-bit mono WAV files at 44.1 kHz.
//   hover: a soft 45 ms tick, a 1.6 kHz tone under a fast decay;
//   click: an 80 ms knock, 700 Hz and 2.1 kHz tones and a short noise burst, decaying.
#include <string>
#include <vector>

namespace Varnholt::Strideon::Authoring {

// A WAV file's bytes.
std::string SynthHoverSound();
std::string SynthClickSound();

// Writes audio/ui/Hover.wav and audio/ui/Click.wav under the assets; returns their paths.
std::vector<std::string> AuthorWidgetSounds();

}  // namespace Varnholt::Strideon::Authoring
