#pragma once
// The desktop's stand-in for the game's activity: the screen recorder (engine/video),
// permissions that are granted unless a test says otherwise (the answer comes at the
// dispatcher's next update, never inside the request), a gallery that is the user's
// videos folder "Strideon Clips" (refreshing it does nothing; opening it shows the folder
// in the file manager). Recorder status messages go to the scene object SetCallback
// named, through the dispatcher. Main thread only.
#include <map>
#include <string>

#include "engine/video/ScreenRecorder.h"
#include "game/persistence/ActivityPlugin.h"

namespace Varnholt::Strideon::Resources::Scripts {

class DesktopActivity final : public IActivityPlugin {
 public:
  enum class Answer { Granted, Denied, DeniedForever };

  // The user's videos folder's "Strideon Clips".
  static std::string GalleryFolder();
  // What the player answers for `permission` (tests); Granted unless set.
  static void SetAnswer(const std::string& permission, Answer answer);
  static void ResetAnswers();

  void SetupVideo(int width, int height, int bitRate, int frameRate) override;
  void SetCallback(const std::string& objectName, const std::string& methodName) override;
  void SetFileName(const std::string& baseName) override;
  void PrepareRecorder() override;
  void StartRecording() override;
  void StopRecording() override;
  void CleanUpRecorder() override;
  bool HasPermission(const std::string& permission) override;
  void RequestPermission(const std::string& permission) override;
  void RefreshGallery(const std::string&) override {}
  void OpenGallery() override;
  bool Writing() const override { return recorder_.Recording(); }

  const engine::video::ScreenRecorder& Recorder() const { return recorder_; }
  // The file the next recording is written to.
  std::string RecordingPath() const;

 private:
  void Status(const std::string& message);

  engine::video::ScreenRecorder recorder_;
  engine::video::ScreenRecorder::Setup setup_;
  std::string callbackObject_;
  std::string callbackMethod_;
  std::string baseName_ = "Rec";
};

}  // namespace Varnholt::Strideon::Resources::Scripts
