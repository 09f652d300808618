#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayback.h"

namespace engine {

// Plays a video file on a scene object. The latest picture is an RGBA image
// (Image(), with ImageCounter() growing on each new one) for a texture to
// show; the sound track plays through the audio mixer. Time runs on the
// frame's real time step. In headless runs a stand-in only lets time run to
// the file's length: the same events at the same moments, no pictures.
// Serialized fields: "Url" (a path under the assets folder or absolute),
// "PlayOnAwake" (default false), "IsLooping", "Volume" (of the sound track).
// Disabling the component stops it.
class VideoPlayer : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("VideoPlayer")
  ~VideoPlayer() override;

  // Raised when playback reaches the end (each time round when looping).
  Event<VideoPlayer&> loopPointReached;
  // Raised with a message when the file cannot be opened or decoded; the
  // player stops.
  Event<VideoPlayer&, const std::string&> errorReceived;

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  const std::string& Url() const { return url_; }
  void SetUrl(const std::string& url);
  bool IsLooping() const { return looping_; }
  void SetLooping(bool looping);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  // Opens the file without playing; false (after errorReceived) on failure.
  bool Prepare();
  bool IsPrepared();
  void Play();
  void Pause();
  // Stops; the time goes back to 0.
  void Stop();
  bool IsPlaying();
  bool IsPaused();
  // Playback time in seconds (0 when stopped), and the file's length.
  double Time();
  double Length();
  int Width();
  int Height();
  int64_t FrameIndex();
  const video::VideoImage& Image();
  uint64_t ImageCounter();

  // Called once a frame by the audio/video system.
  void Tick(double deltaTime);
  // Every player that exists, for the system's tick.
  static std::vector<VideoPlayer*> All();

 private:
  // The playback, made on first use and kept in line with the fields.
  video::VideoPlayback& Playback();

  std::unique_ptr<video::VideoPlayback> playback_;
  std::string url_;
  std::string openUrl_;
  bool playOnAwake_ = false;
  bool looping_ = false;
  float volume_ = 1.0f;
};

}  // namespace engine
