#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"

namespace engine::audio {
namespace {

// The backend is declared after the mixer, so it is destroyed (and a device
// closed) before the mixer it reads from.
struct State {
  Mixer mixer;
  std::unique_ptr<IAudioBackend> backend = std::make_unique<NullAudioBackend>(mixer);
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

Mixer& Audio::GetMixer() { return TheState().mixer; }

IAudioBackend& Audio::Backend() { return *TheState().backend; }

void Audio::SetBackend(std::unique_ptr<IAudioBackend> backend) {
  State& s = TheState();
  s.backend.reset();  // close a device before opening the next
  s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>(s.mixer);
}

void Audio::UseNullBackend() { SetBackend(nullptr); }

bool Audio::UseSdlMixerBackend(std::string* error, const char* driver) {
  State& s = TheState();
  s.backend.reset();
  std::string why;
  auto backend = SdlMixerBackend::Open(s.mixer, why, driver);
  if (!backend) {
    if (error) *error = why;
    s.backend = std::make_unique<NullAudioBackend>(s.mixer);
    return false;
  }
  s.backend = std::move(backend);
  return true;
}

void Audio::Update(double unscaledDeltaTime) { TheState().backend->Update(unscaledDeltaTime); }

}  // namespace engine::audio
