#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/Source.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoInfo.h"

namespace engine::video {

// Plays one video file on the frame loop's clock. In Decode mode it decodes
// pictures as their time comes, keeps the latest as an RGBA image (with a
// counter that grows with every new picture, for texture uploads) and plays
// the file's sound through a source of the audio mixer. In TimeOnly mode,
// the stand-in for headless runs, it only reads the file's length and lets
// time run to it: the same events at the same times, no pictures, no sound.
// Both modes report a missing or unreadable file the same way, through
// onError when the player prepares (at the latest on Play).
class VideoPlayback {
 public:
  enum class Mode { Decode, TimeOnly };
  enum class State { Stopped, Playing, Paused, Ended };

  // The mode of players made without one (TimeOnly unless set). The
  // VideoPlayer component picks its mode from the engine's headless flag.
  static Mode DefaultMode();
  static void SetDefaultMode(Mode mode);

  explicit VideoPlayback(Mode mode = DefaultMode(), audio::Mixer* mixer = nullptr);
  ~VideoPlayback();
  VideoPlayback(const VideoPlayback&) = delete;
  VideoPlayback& operator=(const VideoPlayback&) = delete;

  // Stops and forgets the open file.
  void SetPath(std::string path);
  const std::string& Path() const { return path_; }
  Mode GetMode() const { return mode_; }

  // Opens the file and shows its first picture; false (after onError) when
  // it cannot be played. Play() prepares if needed.
  bool Prepare();
  bool IsPrepared() const { return prepared_; }

  void Play();   // from the start after Stop or the end, else where paused
  void Pause();
  void Stop();   // time goes back to 0
  bool IsPlaying() const { return state_ == State::Playing; }
  State GetState() const { return state_; }
  bool IsLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }

  // Advances playback by the frame's time step; raises the events.
  void Update(double deltaTime);

  // Playback time in seconds; 0 when stopped.
  double Time() const { return time_; }
  const VideoInfo& Info() const { return info_; }
  double Length() const { return info_.duration; }

  // The latest picture (empty in TimeOnly mode or before Prepare), the
  // number of pictures put into it so far, and the index of the picture on
  // show (-1 before the first; computed from time in TimeOnly mode).
  const VideoImage& Image() const { return image_; }
  uint64_t ImageCounter() const { return imageCounter_; }
  int64_t FrameIndex() const;

  // Volume of the video's sound track, [0, 1].
  void SetAudioVolume(float volume);
  bool HasSound() const { return sound_ != nullptr; }
  const audio::Source* Sound() const { return sound_.get(); }

  // Raised at the end of the video (each time round when looping).
  std::function<void()> onEnd;
  // Raised with a message when the file cannot be opened or decoded.
  std::function<void(const std::string&)> onError;

 private:
  void Fail(const std::string& error);
  // Shows every picture due at time t; false after a decoding error.
  bool PresentDue(double t);
  // Back to the first picture; false after an error.
  bool Restart();
  void StartSound();

  const Mode mode_;
  audio::Mixer& mixer_;
  std::string path_;
  bool prepared_ = false;
  State state_ = State::Stopped;
  bool looping_ = false;
  bool needRewind_ = false;
  double time_ = 0.0;
  VideoInfo info_;

  VideoDecoder decoder_;
  bool havePending_ = false;
  double pendingTime_ = 0.0;
  bool decoderEnded_ = false;
  int64_t frameIndex_ = -1;
  VideoImage image_;
  uint64_t imageCounter_ = 0;

  std::unique_ptr<audio::Source> sound_;
  float audioVolume_ = 1.0f;
};

}  // namespace engine::video
