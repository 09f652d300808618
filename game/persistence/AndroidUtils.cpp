/*
 * Records the game through an activity plugin and copies the finished clip into the gallery
 * folder. Start fetches the plugin, sets up the video and names the object that takes messages;
 * saving ends by preparing the recorder for the next clip. The plugin, the current instance, the
 * clock and the three permission callbacks are shared by all instances. A request leaves its
 * callbacks in place until SendMessage brings the answer, which clears all three and runs one.
 */
#include "game/persistence/AndroidUtils.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiEvent.h"
#include "game/persistence/DesktopActivity.h"
#include "game/persistence/Toast.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::AndroidUtils, "AndroidUtils");

namespace Varnholt::Strideon::Resources::Scripts {
namespace fs = std::filesystem;
namespace {

struct State {
  std::unique_ptr<IActivityPlugin> plugin;
  engine::Ref<AndroidUtils> instance;
  std::function<std::tm()> now;
};

State& S() {
  static State s;
  return s;
}

std::tm LocalNow() {
  if (S().now) return S().now();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

constexpr int kMaxNumberedNames = 1000;

}  // namespace

AndroidUtils* AndroidUtils::Instance() { return S().instance.Get(); }

void AndroidUtils::SetPlugin(std::unique_ptr<IActivityPlugin> plugin) { S().plugin = std::move(plugin); }

IActivityPlugin& AndroidUtils::Plugin() {
  if (!S().plugin) S().plugin = std::make_unique<DesktopActivity>();
  return *S().plugin;
}

void AndroidUtils::SetClockForTests(std::function<std::tm()> now) { S().now = std::move(now); }

// The recorder is cleaned up while its plugin still exists, and the callbacks are dropped so that
// an answer in the next test cannot run one left by the last.
void AndroidUtils::ResetForTests() {
  State& s = S();
  if (s.plugin) s.plugin->CleanUpRecorder();
  s.plugin.reset();
  s.instance = nullptr;
  s.now = nullptr;
  ClearPermissionCallbacks();
  SCREEN_WIDTH = 720.0f;
  DesktopActivity::ResetAnswers();
}

std::string AndroidUtils::GalleryFolder() { return DesktopActivity::GalleryFolder(); }

std::string AndroidUtils::RecordingPath() const { return (fs::path(engine::io::AppDataDir()) / "Rec.mp4").string(); }

void AndroidUtils::Start() {
  engine::DontDestroyOnLoad(&GetGameObject());
  S().instance = this;
  activity_ = &Plugin();
  setup_ = RecordingFor(engine::Screen::Width(), engine::Screen::Height(), SCREEN_WIDTH);
  activity_->SetupVideo(setup_.width, setup_.height, setup_.bitRate, 30);
  // SendMessage matches by object name, so the scene object carrying this component must be called
  // AndroidUtils.
  activity_->SetCallback("AndroidUtils", "VideoRecorderCallback");
}

// activity_ is a bare pointer that SetPlugin can leave behind, so its address is compared with the
// plugin in use before anything is called through it. Callers must allow for null.
IActivityPlugin* AndroidUtils::Activity() const {
  // The activity fetched at start, while it is still the one in use.
  return activity_ && activity_ == S().plugin.get() ? activity_ : nullptr;
}

void AndroidUtils::OnDestroy() {
  if (IActivityPlugin* a = Activity()) a->CleanUpRecorder();
  // A component started later may have taken the place, and destroying the older one must not
  // clear it.
  if (S().instance.Get() == this) S().instance = nullptr;
}

void AndroidUtils::PrepareAfterPermission() {
  IActivityPlugin* a = Activity();
  if (!a) return;
  a->SetFileName("Rec");
  a->PrepareRecorder();
}

// The recorder is prepared whichever way the microphone question is answered; a denial only adds a
// toast first.
void AndroidUtils::PrepareRecorder() {
  if (!Activity()) return;
  if (IsPermitted(AndroidPermission::RECORD_AUDIO)) {
    PrepareAfterPermission();
    return;
  }
  // The request overwrites all three callbacks, here with null, so the real ones are assigned
  // after it. This relies on the answer coming later: one delivered inside the call would find
  // nothing to run.
  RequestPermission(AndroidPermission::RECORD_AUDIO, nullptr, nullptr, nullptr);
  // The callbacks are static and can outlive this component, so they hold a Ref and check it
  // rather than capture this.
  engine::Ref<AndroidUtils> self(this);
  onAllowCallback = [self] {
    if (AndroidUtils* u = self.Get()) u->PrepareAfterPermission();
  };
  onDenyCallback = onDenyAndNeverAskAgainCallback = [self] {
    ShowToast(kMicrophoneToast);
    if (AndroidUtils* u = self.Get()) u->PrepareAfterPermission();
  };
}

void AndroidUtils::StartRecording() {
  if (IActivityPlugin* a = Activity()) a->StartRecording();
}

void AndroidUtils::StopRecording() {
  if (IActivityPlugin* a = Activity()) a->StopRecording();
}

void AndroidUtils::SaveVideoToGallery() {
  if (IsPermitted(AndroidPermission::WRITE_EXTERNAL_STORAGE)) {
    StartRoutine(SaveClipRoutine());
    return;
  }
  RequestPermission(AndroidPermission::WRITE_EXTERNAL_STORAGE, nullptr, nullptr, nullptr);
  engine::Ref<AndroidUtils> self(this);
  onAllowCallback = [self] {
    if (AndroidUtils* u = self.Get()) u->StartRoutine(u->SaveClipRoutine());
  };
  onDenyCallback = onDenyAndNeverAskAgainCallback = [] { ShowToast(kStorageToast); };
}

// Waits for the recording, then copies it under the first free name. A failed copy is logged and
// skips only the toast and gallery, so saving_ is still lowered.
engine::Routine AndroidUtils::SaveClipRoutine() {
  saving_ = true;
  co_await engine::WaitFrame{};
  // The clock is read before the wait below, so the name carries the time of saving and not the
  // time the file was completed.
  const std::string fileName = ClipFileName(LocalNow());
  const std::string recording = RecordingPath();
  // A recording still being written is not there yet: the file appears when it is complete.
  for (;;) {
    std::error_code ec;
    if ((!Activity() || !Activity()->Writing()) && fs::is_regular_file(recording, ec)) break;
    co_await engine::WaitFrame{};
  }
  const std::string folder = GalleryFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string saved;
  if (ec) {
    engine::Log::Warning("cannot save the clip: the folder " + folder + " cannot be made (" + ec.message() + ")");
  } else {
    // The first free number wins: with 1 and 2 taken, n = 3 is copied and the filled saved ends
    // the loop. If all 1000 are taken, saved stays empty.
    for (int n = 1; n <= kMaxNumberedNames && saved.empty(); ++n) {
      const fs::path target = fs::path(folder) / NumberedClipName(fileName, n);
      if (fs::exists(target, ec)) continue;
      std::error_code copyError;
      // copy_options::none refuses to overwrite, so a name taken between the check and the copy
      // comes back as file_exists and the next number is tried; any other error ends the attempts.
      if (fs::copy_file(recording, target, fs::copy_options::none, copyError)) {
        saved = target.string();
      } else if (copyError != std::errc::file_exists) {
        fs::remove(target, ec);  // no half-written clip stays behind
        engine::Log::Warning("cannot save the clip as " + target.string() + ": " + copyError.message());
        break;
      }
    }
  }
  if (!saved.empty()) {
    lastSaved_ = saved;
    ShowToast("Clip saved as " + saved);
    co_await engine::WaitFrame{};
    RefreshGallery(saved);
    OpenGallery();
  }
  co_await engine::WaitRealSeconds{1.0f};
  saving_ = false;
  // Whatever happened, the next clip can be recorded.
  PrepareRecorder();
}

bool AndroidUtils::IsPermitted(AndroidPermission permission) {
  return Plugin().HasPermission(PermissionName(permission));
}

// Only one request can be pending: a second one made before the answer replaces the callbacks of
// the first.
void AndroidUtils::RequestPermission(AndroidPermission permission, Callback onAllow, Callback onDeny,
                                     Callback onDenyAndNeverAskAgain) {
  onAllowCallback = std::move(onAllow);
  onDenyCallback = std::move(onDeny);
  onDenyAndNeverAskAgainCallback = std::move(onDenyAndNeverAskAgain);
  Plugin().RequestPermission(PermissionName(permission));
}

void AndroidUtils::ClearPermissionCallbacks() {
  onAllowCallback = nullptr;
  onDenyCallback = nullptr;
  onDenyAndNeverAskAgainCallback = nullptr;
}

void AndroidUtils::ShowToast(const std::string& message) { Toast::Show(message); }

void AndroidUtils::RefreshGallery(const std::string& path) { Plugin().RefreshGallery(path); }

void AndroidUtils::OpenGallery() { Plugin().OpenGallery(); }

ShareIntent AndroidUtils::ShareAndroid(const std::string& text, const std::string& subject,
                                       const std::optional<std::string>& uri,
                                       const std::optional<std::string>& filePath, const std::string& mimeType,
                                       bool useChooser, const std::string& chooserTitle) {
  ShareIntent intent = ShareIntent::Make(text, subject, uri, filePath, mimeType, useChooser, chooserTitle);
  engine::Log::Info(intent.Describe());
  return intent;
}

void AndroidUtils::VideoRecorderCallback(const std::string& message) {
  // "init_record_error", "init_record_success", "start_record" and "stop_record" are
  // known; none needs an answer.
  (void)message;
}

namespace {
// The parameter refers to one of the static callbacks, which clearing empties, so a copy is run.
// Clearing afterwards instead would wipe the callbacks of a request made by run.
void Answer(const AndroidUtils::Callback& which) {
  const AndroidUtils::Callback run = which;  // the callback may start a new request
  AndroidUtils::ClearPermissionCallbacks();
  if (run) run();
}
}  // namespace

void AndroidUtils::OnPermissionAllowed() { Answer(onAllowCallback); }
void AndroidUtils::OnPermissionDenied() { Answer(onDenyCallback); }
void AndroidUtils::OnPermissionDeniedForever() { Answer(onDenyAndNeverAskAgainCallback); }

// Delivers to the first component whose object has the name. False means no such object or an
// unknown method; argument reaches only VideoRecorderCallback.
bool AndroidUtils::SendMessage(const std::string& objectName, const std::string& method, const std::string& argument) {
  for (AndroidUtils* u : engine::FindObjectsOfType<AndroidUtils>(true)) {
    if (u->GetGameObject().Name() != objectName) continue;
    if (method == "VideoRecorderCallback") u->VideoRecorderCallback(argument);
    else if (method == "OnPermissionAllowed") u->OnPermissionAllowed();
    else if (method == "OnPermissionDenied") u->OnPermissionDenied();
    else if (method == "OnPermissionDeniedForever") u->OnPermissionDeniedForever();
    else return false;
    return true;
  }
  return false;
}

}  // namespace Varnholt::Strideon::Resources::Scripts

namespace Varnholt::Strideon::Resources::Scripts {
namespace {
// The recorder's operations as the page's buttons call them.
struct AndroidUtilsMethods {
  // Runs during static initialisation, through the global object below. The handler's cast is
  // unchecked, so these names must be called on an AndroidUtils component.
  AndroidUtilsMethods() {
    using engine::ui::UiMethods;
    auto on = [](void (AndroidUtils::*op)()) {
      return [op](engine::Component& c, const engine::ui::EventArg&) { (static_cast<AndroidUtils&>(c).*op)(); };
    };
    UiMethods::Register("AndroidUtils", "PrepareRecorder", on(&AndroidUtils::PrepareRecorder));
    UiMethods::Register("AndroidUtils", "StartRecording", on(&AndroidUtils::StartRecording));
    UiMethods::Register("AndroidUtils", "StopRecording", on(&AndroidUtils::StopRecording));
    UiMethods::Register("AndroidUtils", "SaveVideoToGallery", on(&AndroidUtils::SaveVideoToGallery));
  }
} gAndroidUtilsMethods;
}  // namespace
}  // namespace Varnholt::Strideon::Resources::Scripts
