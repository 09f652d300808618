/*
 * Carries out the activity's calls on the desktop by driving a ScreenRecorder and answering
 * permission requests from a table. Setup, file name and callback target are stored first and used
 * by the later recorder calls, so they must be set before PrepareRecorder. Results go back as text
 * messages queued on the main-thread dispatcher, which hands them to AndroidUtils::SendMessage.
 */
#include "game/persistence/DesktopActivity.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"
#include "engine/io/UserFolders.h"
#include "engine/platform/FolderOpener.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/AndroidUtils.h"

namespace Varnholt::Strideon::Resources::Scripts {
namespace {
// One table shared by all instances, created on first use; a permission with no entry counts as
// granted.
std::map<std::string, DesktopActivity::Answer>& Answers() {
  static std::map<std::string, DesktopActivity::Answer> answers;
  return answers;
}

// The name becomes part of a path, so dots and separators are refused, and with them any way out
// of the data folder. The cast is needed because isalnum is undefined for negative char values.
bool SafeBaseName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}
}  // namespace

std::string DesktopActivity::GalleryFolder() {
  return (std::filesystem::path(engine::io::VideosDir()) / "Strideon Clips").string();
}

void DesktopActivity::SetAnswer(const std::string& permission, Answer answer) { Answers()[permission] = answer; }
void DesktopActivity::ResetAnswers() { Answers().clear(); }

void DesktopActivity::SetupVideo(int width, int height, int bitRate, int frameRate) {
  setup_ = {width, height, bitRate, frameRate};
}

void DesktopActivity::SetCallback(const std::string& objectName, const std::string& methodName) {
  callbackObject_ = objectName;
  callbackMethod_ = methodName;
}

void DesktopActivity::SetFileName(const std::string& baseName) {
  // A refused name leaves the previous one in force, "Rec" at first.
  if (SafeBaseName(baseName))
    baseName_ = baseName;
  else
    engine::Log::Warning("recording name '" + baseName + "' refused: letters, digits, '-' and '_' only");
}

std::string DesktopActivity::RecordingPath() const {
  return (std::filesystem::path(engine::io::AppDataDir()) / (baseName_ + ".mp4")).string();
}

void DesktopActivity::Status(const std::string& message) {
  // Copies are captured because the action runs later, when the callback target may have changed
  // or this object may be gone. Without a target object the message is dropped.
  const std::string object = callbackObject_, method = callbackMethod_;
  if (object.empty()) return;
  Utils::MainThreadDispatcher::DispatchAction([object, method, message] { AndroidUtils::SendMessage(object, method, message); });
}

void DesktopActivity::PrepareRecorder() {
  // Preparing during a recording is ignored and sends no status, so the caller gets neither
  // success nor error.
  if (recorder_.Recording()) {
    engine::Log::Warning("the recorder is recording; prepare ignored");
    return;
  }
  std::string error;
  if (recorder_.Prepare(setup_, RecordingPath(), error)) {
    Status("init_record_success");
  } else {
    engine::Log::Warning("cannot prepare the clip recorder: " + error);
    Status("init_record_error");
  }
}

void DesktopActivity::StartRecording() {
  std::string error;
  if (recorder_.Start(error))
    Status("start_record");
  else
    engine::Log::Warning("cannot start recording: " + error);
}

void DesktopActivity::StopRecording() {
  // Stopping while idle sends nothing; once a recording was running, "stop_record" follows even
  // when finishing it failed.
  if (!recorder_.Recording()) return;
  std::string error;
  if (!recorder_.Stop(error)) engine::Log::Warning("the recording failed and was removed: " + error);
  Status("stop_record");
}

void DesktopActivity::CleanUpRecorder() { recorder_.Release(); }

bool DesktopActivity::HasPermission(const std::string& permission) {
  auto it = Answers().find(permission);
  return it == Answers().end() || it->second == Answer::Granted;
}

void DesktopActivity::RequestPermission(const std::string& permission) {
  auto it = Answers().find(permission);
  const Answer answer = it == Answers().end() ? Answer::Granted : it->second;
  // The texts are the method names SendMessage dispatches on, so they must match AndroidUtils'
  // messages. They are literals, so the captured pointer stays valid until the action runs. The
  // target is fixed, not the one given to SetCallback.
  const char* message = answer == Answer::Granted  ? "OnPermissionAllowed"
                        : answer == Answer::Denied ? "OnPermissionDenied"
                                                   : "OnPermissionDeniedForever";
  Utils::MainThreadDispatcher::DispatchAction([message] { AndroidUtils::SendMessage("AndroidUtils", message, ""); });
}

void DesktopActivity::OpenGallery() { engine::FolderOpener::Open(GalleryFolder()); }

}  // namespace Varnholt::Strideon::Resources::Scripts
