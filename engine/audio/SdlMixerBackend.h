#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/StreamWorker.h"

namespace engine::audio {

// Real output through SDL2_mixer: the mixer's stereo float stream is fed to
// the device from SDL_mixer's music hook, on SDL's audio thread, so sound
// keeps the device's clock. SDL converts to whatever the device wants. While
// open, a StreamWorker decodes the mixer's streams ahead on its own thread.
class SdlMixerBackend final : public IAudioBackend {
 public:
  // Opens the audio device; null with `error` set when there is none.
  // `driver` picks an SDL audio driver by name ("dummy" for tests), null for
  // SDL's own choice.
  static std::unique_ptr<SdlMixerBackend> Open(Mixer& mixer, std::string& error, const char* driver = nullptr);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  const char* Name() const override { return "sdl2_mixer"; }
  void Update(double) override {}

 private:
  explicit SdlMixerBackend(Mixer& mixer) : mixer_(mixer), worker_(std::make_unique<StreamWorker>(mixer)) {}
  static void Feed(void* self, unsigned char* stream, int bytes);

  Mixer& mixer_;
  std::unique_ptr<StreamWorker> worker_;
};

}  // namespace engine::audio
