#pragma once
// The bridge to the device's services, on the scene object "AndroidUtils": the clip
// recorder (prepare, start, stop, release), saving the last recording into the gallery
// folder under a time-stamped name and showing it, runtime permissions with three pending
// callbacks, short toasts, and a send intent for sharing. The methods of the game's
// activity (ActivityPlugin) do the device's part; on the desktop that is DesktopActivity:
// the recording is "Rec.mp4" in the data folder, the gallery the videos folder's
// "Strideon Clips". The component survives scene loads. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/persistence/ActivityPlugin.h"
#include "game/persistence/AndroidPermission.h"
#include "game/persistence/ClipNaming.h"
#include "game/persistence/ShareIntent.h"

namespace Varnholt::Strideon::Resources::Scripts {

class AndroidUtils : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AndroidUtils")
  using Callback = std::function<void()>;

  static inline float SCREEN_WIDTH = 720.0f;
  static inline Callback onAllowCallback;
  static inline Callback onDenyCallback;
  static inline Callback onDenyAndNeverAskAgainCallback;
  static AndroidUtils* Instance();

  static constexpr const char* kMicrophoneToast = "Need microphone to record audio";
  static constexpr const char* kStorageToast = "Need WRITE_EXTERNAL_STORAGE to save video";

  // The recorder.
  void PrepareRecorder();
  void StartRecording();
  void StopRecording();
  void SaveVideoToGallery();

  static bool IsPermitted(AndroidPermission permission);
  static void RequestPermission(AndroidPermission permission, Callback onAllow, Callback onDeny,
                                Callback onDenyAndNeverAskAgain);
  static void ClearPermissionCallbacks();
  static void ShowToast(const std::string& message);
  static void RefreshGallery(const std::string& path);
  static void OpenGallery();
  // Nothing in the game calls it; logs the intent it would send and returns it. A null
  // and an empty file path differ: an empty one still gives the stream "file://".
  static ShareIntent ShareAndroid(const std::string& text, const std::string& subject,
                                  const std::optional<std::string>& uri, const std::optional<std::string>& filePath,
                                  const std::string& mimeType, bool useChooser, const std::string& chooserTitle);

  // The activity's messages.
  void VideoRecorderCallback(const std::string& message);
  void OnPermissionAllowed();
  void OnPermissionDenied();
  void OnPermissionDeniedForever();
  // Delivers a message to the AndroidUtils on the scene object of that name; false when
  // there is none or the method is not one of the messages above.
  static bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);

  // The folder clips are saved in, and the recording the activity writes.
  static std::string GalleryFolder();
  std::string RecordingPath() const;
  const RecordingSetup& Setup() const { return setup_; }
  // The last clip saved (its full path), empty before the first.
  const std::string& LastSavedClip() const { return lastSaved_; }
  bool Saving() const { return saving_; }

  // The activity (none: the desktop's); tests give their own before the component starts.
  static void SetPlugin(std::unique_ptr<IActivityPlugin> plugin);
  static IActivityPlugin& Plugin();
  // A fixed local time for clip names (tests); none: the clock's.
  static void SetClockForTests(std::function<std::tm()> now);
  static void ResetForTests();

  void Start() override;
  void OnDestroy() override;

 private:
  IActivityPlugin* Activity() const;
  void PrepareAfterPermission();
  engine::Routine SaveClipRoutine();

  IActivityPlugin* activity_ = nullptr;
  RecordingSetup setup_;
  std::string lastSaved_;
  bool saving_ = false;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
