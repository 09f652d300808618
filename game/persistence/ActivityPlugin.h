#pragma once
// The methods the game's activity offers the bridge, by their names on the device, and
// the messages it sends back (to the scene object named by SetCallback for the
// recorder, to "AndroidUtils" for permission answers). The desktop has its own
// (DesktopActivity); tests use fakes.
#include <string>

namespace Varnholt::Strideon::Resources::Scripts {

class IActivityPlugin {
 public:
  virtual ~IActivityPlugin() = default;
  // setupVideo, setCallback, setFileName, prepareRecorder, startRecording,
  // stopRecording, cleanUpRecorder.
  virtual void SetupVideo(int width, int height, int bitRate, int frameRate) = 0;
  virtual void SetCallback(const std::string& objectName, const std::string& methodName) = 0;
  virtual void SetFileName(const std::string& baseName) = 0;
  virtual void PrepareRecorder() = 0;
  virtual void StartRecording() = 0;
  virtual void StopRecording() = 0;
  virtual void CleanUpRecorder() = 0;
  // hasPermission, requestPermission (answered later by exactly one message).
  virtual bool HasPermission(const std::string& permission) = 0;
  virtual void RequestPermission(const std::string& permission) = 0;
  // refreshGallery, openGallery.
  virtual void RefreshGallery(const std::string& path) = 0;
  virtual void OpenGallery() = 0;
  // Whether a recording file is still being written (a save waits for it).
  virtual bool Writing() const { return false; }
};

}  // namespace Varnholt::Strideon::Resources::Scripts
