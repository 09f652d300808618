/*
 * Checks the code that records, saves and shares gameplay clips, from pure functions for recording
 * size, clip names and share fields up to whole save runs with engine frames. The Bridge tests put
 * a recording activity behind AndroidUtils, so a request goes out through the plugin, its answer
 * comes back as a message on a later frame, and the resulting calls, toasts and files are
 * compared. AndroidUtils, Toast, the dispatcher, the folder launcher and the environment are
 * process-wide state, so tests reset or restore what they change. The plugin must be set before
 * the component exists, because the component configures the recorder through it when it starts.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataPaths.h"
#include "engine/io/UserFolders.h"
#include "engine/platform/FolderOpener.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/persistence/AndroidUtils.h"
#include "game/persistence/DesktopActivity.h"
#include "game/persistence/Toast.h"
#include "tests/support/EngineFixture.h"

namespace device_bridge_test {
namespace {

namespace fs = std::filesystem;
using namespace Varnholt::Strideon::Resources::Scripts;
using Varnholt::Utils::MainThreadDispatcher;

// Width alone decides the scaling: above 720 the width becomes 720 and the height follows in
// proportion, so 2400 x 1080 gives 1080 x 720 / 2400 = 324. A portrait 720 x 1280 is left as it
// is. The bit rate is computed from the recorded size, not the screen size: 720 x 405 / 100 x 1680
// = 4898880.
TEST(RecordingSize, WideScreensRecordSevenHundredTwentyWide) {
  struct Case {
    int w, h;
    int rw, rh, bitRate;
  } cases[] = {
      {2400, 1080, 720, 324, 3919104},  // 2332.8 x 1680: the fraction is kept
      {720, 1280, 720, 1280, 15482880},
      {640, 480, 640, 480, 5160960},
      {1280, 720, 720, 405, 4898880},
      {1, 1, 1, 1, 16},  // 0.01 x 1680, truncated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const RecordingSetup r = RecordingFor(c.w, c.h);
    EXPECT_EQ(r.width, c.rw);
    EXPECT_EQ(r.height, c.rh);
    EXPECT_EQ(r.bitRate, c.bitRate);
  }
}

TEST(ClipNames, NoLeadingZerosAndANumberForATakenName) {
  // std::tm counts years from 1900 and months from 0, so month 0 must come out as 1 in the name
  // and month 2 as 3.
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 9;
  t.tm_hour = 8;
  t.tm_min = 7;
  t.tm_sec = 6;
  EXPECT_EQ(ClipFileName(t), "Clip_2026_1_9_8_7_6.mp4");
  t = {};
  t.tm_year = 2025 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 2;
  t.tm_hour = 14;
  t.tm_min = 5;
  t.tm_sec = 9;
  EXPECT_EQ(ClipFileName(t), "Clip_2025_3_2_14_5_9.mp4");
  // The first use of a name carries no number; from 2 on, the number goes in front of the
  // extension so the file stays an .mp4.
  EXPECT_EQ(NumberedClipName("Clip_2025_3_2_14_5_9.mp4", 1), "Clip_2025_3_2_14_5_9.mp4");
  EXPECT_EQ(NumberedClipName("Clip_2025_3_2_14_5_9.mp4", 2), "Clip_2025_3_2_14_5_9_2.mp4");
  EXPECT_EQ(NumberedClipName("Clip_2025_3_2_14_5_9.mp4", 13), "Clip_2025_3_2_14_5_9_13.mp4");
}

TEST(Permissions, NamesFollowTheEnumeration) {
  EXPECT_EQ(PermissionName(AndroidPermission::RECORD_AUDIO), "android.permission.RECORD_AUDIO");
  EXPECT_EQ(PermissionName(AndroidPermission::WRITE_EXTERNAL_STORAGE), "android.permission.WRITE_EXTERNAL_STORAGE");
  // Pins the numeric position too: an entry inserted ahead of this one would shift it and fail
  // here, even if the names still matched.
  EXPECT_EQ(static_cast<int>(AndroidPermission::RECORD_AUDIO), 17);
  // A value outside the named entries gives an empty name rather than reading past the names.
  EXPECT_EQ(PermissionName(static_cast<AndroidPermission>(24)), "");
}

TEST(Sharing, TheStreamComesFromTheAddressElseTheFilePath) {
  struct Case {
    std::optional<std::string> uri, filePath;
    std::optional<std::string> stream;
  } cases[] = {
      {std::string(""), std::nullopt, std::nullopt},
      {std::string(""), std::string(""), std::string("file://")},
      {std::nullopt, std::string("/tmp/a.mp4"), std::string("file:///tmp/a.mp4")},
      {std::string("content://clip/1"), std::string("/tmp/a.mp4"), std::string("content://clip/1")},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    ShareIntent i = AndroidUtils::ShareAndroid("text", "subject", c.uri, c.filePath, "video/mp4", false, "Share");
    EXPECT_EQ(i.stream, c.stream);
    EXPECT_EQ(i.text, "text");
    EXPECT_EQ(i.subject, "subject");
    EXPECT_EQ(i.type, "video/mp4");
    // The title "Share" was passed, but the chooser flag is false, so it must not reach the
    // intent.
    EXPECT_FALSE(i.chooserTitle.has_value());
    EXPECT_TRUE(log.Contains(c.stream ? "stream \"" + *c.stream + "\"" : std::string("stream none")));
  }
  ShareIntent chooser = AndroidUtils::ShareAndroid("t", "s", std::nullopt, std::nullopt, "text/plain", true, "Send via");
  EXPECT_EQ(chooser.chooserTitle, std::optional<std::string>("Send via"));
}

// An activity that records what it is asked and answers permissions as told.
struct FakeActivity final : IActivityPlugin {
  // Kept outside the activity because AndroidUtils takes ownership of the plugin; the fixture
  // holds this part and can still read it after the component or plugin is gone.
  struct Log {
    std::vector<std::string> calls;
    std::map<std::string, std::string> answers;  // permission -> message
    std::set<std::string> granted;
  };
  explicit FakeActivity(Log& log) : log(log) {}
  void SetupVideo(int w, int h, int b, int f) override {
    log.calls.push_back("setupVideo " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(b) + " " +
                        std::to_string(f));
  }
  void SetCallback(const std::string& o, const std::string& m) override { log.calls.push_back("setCallback " + o + " " + m); }
  void SetFileName(const std::string& n) override { log.calls.push_back("setFileName " + n); }
  void PrepareRecorder() override { log.calls.push_back("prepareRecorder"); }
  void StartRecording() override { log.calls.push_back("startRecording"); }
  void StopRecording() override { log.calls.push_back("stopRecording"); }
  void CleanUpRecorder() override { log.calls.push_back("cleanUpRecorder"); }
  // Reads only the granted set and records nothing, so permission checks don't show up in the
  // expected call lists. An "allowed" answer doesn't add to the set either; a test has to grant
  // explicitly.
  bool HasPermission(const std::string& p) override { return log.granted.count(p) > 0; }
  void RequestPermission(const std::string& p) override {
    log.calls.push_back("requestPermission " + p);
    // Copied into the closure because the answer is delivered later, when this activity may have
    // been replaced. A permission without a scripted answer yields an empty message.
    const std::string message = log.answers[p];
    // Queued instead of sent at once, so the answer arrives after the request has returned, on a
    // dispatcher update. Without the dispatcher component made in SetUp it would not be delivered.
    MainThreadDispatcher::DispatchAction([message] { AndroidUtils::SendMessage("AndroidUtils", message, ""); });
  }
  void RefreshGallery(const std::string& path) override { log.calls.push_back("refreshGallery " + path); }
  void OpenGallery() override { log.calls.push_back("openGallery"); }
  Log& log;
};

class Bridge : public engine::test::EngineFixture {
 protected:
  // Static state is cleared before the dispatcher is created, so no action or callback left by an
  // earlier test can run in this one.
  void SetUp() override {
    EngineFixture::SetUp();
    AndroidUtils::ResetForTests();
    Toast::ClearForTests();
    MainThreadDispatcher::ClearForTests();
    engine::GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    // The clock stands still at 8:00:00 on 9 January 2026, which fixes the clip name as
    // Clip_2026_1_9_8_0_0.mp4 and makes two saves in one test collide on purpose.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mday = 9;
    t.tm_hour = 8;
    AndroidUtils::SetClockForTests([t] { return t; });
    // A leftover clip would push the next save to a numbered name, and a leftover recording would
    // end the wait for one too early.
    fs::remove_all(engine::io::VideosDir());
    fs::remove_all(engine::io::AppDataDir());
  }
  void TearDown() override {
    AndroidUtils::ResetForTests();
    Toast::ClearForTests();
    // The launcher set by a test captures that test's local variables by reference, so it must not
    // stay installed after the test body ends.
    engine::FolderOpener::SetLauncherForTests(nullptr);
    EngineFixture::TearDown();
    fs::remove_all(engine::io::VideosDir());
    fs::remove_all(engine::io::AppDataDir());
  }
  // Creates the component and lets it start. With fake false no plugin is set, and the desktop
  // activity answers instead.
  AndroidUtils* Make(bool fake = true) {
    if (fake) AndroidUtils::SetPlugin(std::make_unique<FakeActivity>(log));
    auto* u = engine::GameObject::Create("AndroidUtils")->AddComponent<AndroidUtils>();
    Frames(1);
    // Drops the setup calls made during start, so a test's expected list begins with its own first
    // action.
    log.calls.clear();
    return u;
  }
  void WriteRecording(const std::string& content) {
    fs::create_directories(engine::io::AppDataDir());
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the next frame looks for it.
    std::ofstream(fs::path(engine::io::AppDataDir()) / "Rec.mp4") << content;
  }
  // A file that can't be opened reads as an empty string, so a missing clip shows up as a content
  // mismatch.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  FakeActivity::Log log;
};

TEST_F(Bridge, StartConfiguresTheRecorderForTheScreen) {
  // The size has to be in place before the component starts, since the recorder is configured from
  // the screen at that moment.
  engine::Screen::SetHeadlessSize(2400, 1080);
  // Does the steps of Make by hand, because Make clears the very setup calls this test compares.
  AndroidUtils::SetPlugin(std::make_unique<FakeActivity>(log));
  auto* u = engine::GameObject::Create("AndroidUtils")->AddComponent<AndroidUtils>();
  Frames(1);
  EXPECT_EQ(AndroidUtils::Instance(), u);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"setupVideo 720 324 3919104 30",
                                                 "setCallback AndroidUtils VideoRecorderCallback"}));
  // The component is gone after this line and u must not be used again; the log belongs to the
  // fixture and still receives the clean-up call.
  engine::DestroyImmediate(&u->GetGameObject());
  EXPECT_EQ(log.calls.back(), "cleanUpRecorder");
  engine::Screen::Reset();
}

TEST_F(Bridge, EachAnswerRunsItsCallbackOnceOnTheNextUpdateThenClears) {
  Make();
  struct Case {
    const char* message;
    int allow, deny, forever;
  } cases[] = {{"OnPermissionAllowed", 1, 0, 0}, {"OnPermissionDenied", 0, 1, 0}, {"OnPermissionDeniedForever", 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    log.answers["android.permission.CAMERA"] = c.message;
    int allow = 0, deny = 0, forever = 0;
    // The callbacks refer to this iteration's counters, so they must be cleared before the
    // iteration ends; the checks below confirm that all three go, not just the one that ran.
    AndroidUtils::RequestPermission(AndroidPermission::CAMERA, [&] { ++allow; }, [&] { ++deny; }, [&] { ++forever; });
    EXPECT_EQ(allow + deny + forever, 0) << "never inside the request";
    Frames(2);
    EXPECT_EQ(allow, c.allow);
    EXPECT_EQ(deny, c.deny);
    EXPECT_EQ(forever, c.forever);
    EXPECT_FALSE(AndroidUtils::onAllowCallback);
    EXPECT_FALSE(AndroidUtils::onDenyCallback);
    EXPECT_FALSE(AndroidUtils::onDenyAndNeverAskAgainCallback);
    // The message is still accepted with nothing pending, and the total staying at 1 shows that a
    // repeated answer can't run a callback twice.
    EXPECT_TRUE(AndroidUtils::SendMessage("AndroidUtils", c.message, ""));  // no pending callback: only clears
    EXPECT_EQ(allow + deny + forever, 1);
  }
  // Both the receiver name and the message name have to be known for a message to count as
  // handled.
  EXPECT_FALSE(AndroidUtils::SendMessage("Elsewhere", "OnPermissionAllowed", ""));
  EXPECT_FALSE(AndroidUtils::SendMessage("AndroidUtils", "Unknown", ""));
}

TEST_F(Bridge, TheRecorderIsPreparedWhateverTheMicrophoneAnswer) {
  AndroidUtils* u = Make();
  // With the microphone already granted no request is made, so preparation happens inside the call
  // without waiting for a frame.
  log.granted.insert("android.permission.RECORD_AUDIO");
  u->PrepareRecorder();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"setFileName Rec", "prepareRecorder"}));
  log.granted.clear();
  // The answer decides only whether the toast appears. Preparation follows the answer in each
  // case, after the request in the call list.
  for (const char* answer : {"OnPermissionAllowed", "OnPermissionDenied", "OnPermissionDeniedForever"}) {
    SCOPED_TRACE(answer);
    log.calls.clear();
    // History keeps growing across iterations, so without this a toast from the previous answer
    // would be counted again.
    Toast::ClearForTests();
    log.answers["android.permission.RECORD_AUDIO"] = answer;
    u->PrepareRecorder();
    Frames(2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"requestPermission android.permission.RECORD_AUDIO",
                                                   "setFileName Rec", "prepareRecorder"}));
    const bool denied = std::string(answer) != "OnPermissionAllowed";
    EXPECT_EQ(Toast::History(), denied ? std::vector<std::string>{AndroidUtils::kMicrophoneToast} : std::vector<std::string>{});
  }
}

TEST_F(Bridge, SavingWithoutStoragePermissionAsksAndARefusalShowsTheToast) {
  AndroidUtils* u = Make();
  WriteRecording("clip");
  log.answers["android.permission.WRITE_EXTERNAL_STORAGE"] = "OnPermissionDenied";
  u->SaveVideoToGallery();
  Frames(3);
  EXPECT_EQ(Toast::History(), std::vector<std::string>{AndroidUtils::kStorageToast});
  EXPECT_EQ(Toast::Current(), AndroidUtils::kStorageToast);
  // A refusal ends the save before the gallery folder is created, and it doesn't block the second
  // attempt below.
  EXPECT_FALSE(fs::exists(AndroidUtils::GalleryFolder()));

  // The granted set stays empty here: the allowed message alone carries the save on to the copy.
  log.answers["android.permission.WRITE_EXTERNAL_STORAGE"] = "OnPermissionAllowed";
  u->SaveVideoToGallery();
  Frames(3);
  EXPECT_TRUE(fs::exists(fs::path(AndroidUtils::GalleryFolder()) / "Clip_2026_1_9_8_0_0.mp4"));
}

TEST_F(Bridge, SaveWaitsForTheRecordingThenCopiesShowsAndReprepares) {
  AndroidUtils* u = Make();
  // Both permissions are granted up front, so no requests appear in the call lists compared below.
  log.granted = {"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.RECORD_AUDIO"};
  // No recording exists yet. The save stays pending over ten frames without a toast, then copies
  // on the first frame that finds the file.
  u->SaveVideoToGallery();
  Frames(10);
  EXPECT_TRUE(u->Saving());
  EXPECT_TRUE(Toast::History().empty());
  WriteRecording("first");
  Frames(1);
  const fs::path saved = fs::path(AndroidUtils::GalleryFolder()) / "Clip_2026_1_9_8_0_0.mp4";
  EXPECT_EQ(Read(saved), "first");
  EXPECT_EQ(Toast::History(), std::vector<std::string>{"Clip saved as " + saved.string()});
  EXPECT_TRUE(Toast::Showing());
  Frames(1);
  // The exact match also shows that the recorder is not prepared yet: the gallery steps come one
  // frame after the copy, preparation only after the pause.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"refreshGallery " + saved.string(), "openGallery"}));
  Frames(70);  // 1 s of real time, then the recorder is ready again
  EXPECT_EQ(log.calls.back(), "prepareRecorder");
  EXPECT_FALSE(u->Saving());
  // Brackets the toast's lifetime: it still shows 71 frames after it appeared and is gone after
  // 131.
  EXPECT_TRUE(Toast::Showing());
  Frames(60);
  EXPECT_FALSE(Toast::Showing()) << "the toast is gone after about two seconds";

  // Two saves within the same second: the second gets a number, nothing is overwritten.
  WriteRecording("second");
  u->SaveVideoToGallery();
  Frames(3);
  // The clock has not moved, so both saves ask for the same name; the older clip must keep its
  // content while the new one takes the suffix _2.
  EXPECT_EQ(Read(saved), "first");
  EXPECT_EQ(Read(fs::path(AndroidUtils::GalleryFolder()) / "Clip_2026_1_9_8_0_0_2.mp4"), "second");
  EXPECT_TRUE(fs::exists(fs::path(engine::io::AppDataDir()) / "Rec.mp4")) << "the recording stays";
}

TEST_F(Bridge, AnUnwritableVideosFolderLogsOnceAndStillReprepares) {
  AndroidUtils* u = Make();
  log.granted = {"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.RECORD_AUDIO"};
  WriteRecording("clip");
  // The videos folder is a file: no folder can be made in it.
  fs::create_directories(fs::path(engine::io::VideosDir()).parent_path());
  std::ofstream(engine::io::VideosDir()) << "not a folder";
  engine::LogCapture capture;
  u->SaveVideoToGallery();
  // Long enough to cover the pause before the recorder is prepared, and long enough for a save
  // retried on each frame to log more than the one warning expected.
  Frames(80);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(Toast::History().empty());
  // No gallery refresh or opening after a failed copy, but the recorder still becomes ready for
  // the next clip.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"setFileName Rec", "prepareRecorder"}));
  fs::remove(engine::io::VideosDir());
}

TEST_F(Bridge, TheDesktopGrantsAndAnswersOnTheNextUpdate) {
  Make(false);
  int allowed = 0, denied = 0;
  // The null third callback is allowed; only the answer that arrives needs one.
  AndroidUtils::RequestPermission(AndroidPermission::RECORD_AUDIO, [&] { ++allowed; }, [&] { ++denied; }, nullptr);
  EXPECT_EQ(allowed, 0);
  Frames(1);
  EXPECT_EQ(allowed, 1);
  EXPECT_TRUE(AndroidUtils::IsPermitted(AndroidPermission::RECORD_AUDIO));
  // The set answer governs both the permission check and later requests, so the two can't
  // disagree.
  DesktopActivity::SetAnswer("android.permission.RECORD_AUDIO", DesktopActivity::Answer::Denied);
  EXPECT_FALSE(AndroidUtils::IsPermitted(AndroidPermission::RECORD_AUDIO));
  AndroidUtils::RequestPermission(AndroidPermission::RECORD_AUDIO, [&] { ++allowed; }, [&] { ++denied; }, nullptr);
  Frames(1);
  EXPECT_EQ(allowed, 1);
  EXPECT_EQ(denied, 1);
}

TEST_F(Bridge, TheGalleryIsTheVideosFolderShownByXdgOpenAsAnAddress) {
  Make(false);
  std::vector<std::vector<std::string>> launched;
  engine::FolderOpener::SetLauncherForTests([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  const fs::path gallery = fs::path(engine::io::VideosDir()) / "Strideon Clips";
  EXPECT_EQ(AndroidUtils::GalleryFolder(), gallery.string());
  // The folder must exist, since FolderOpener does not allow a missing one.
  fs::create_directories(gallery);
  // Nothing is launched while headless, so the flag is lifted for one call; the second call then
  // shows that it adds no launch.
  engine::Runtime::SetHeadless(false);
  AndroidUtils::OpenGallery();
  engine::Runtime::SetHeadless(true);
  AndroidUtils::OpenGallery();  // never headless
  ASSERT_EQ(launched.size(), 1u);
  // Program and address are separate arguments, so a space in the folder name can't split the
  // address.
  ASSERT_EQ(launched[0].size(), 2u);
  EXPECT_EQ(launched[0][0], "xdg-open");
  // The expected address uses the resolved path, because the temporary location may contain
  // symbolic links. Only the space in the 14-character folder name is escaped here.
  std::string encoded = "file://" + fs::weakly_canonical(gallery).string();
  encoded.replace(encoded.find("Strideon Clips"), 14, "Strideon%20Clips");
  EXPECT_EQ(launched[0][1], encoded);
}

TEST(FolderOpening, OnlyTheVideosFolderAndFoldersInIt) {
  const fs::path videos = engine::io::VideosDir();
  fs::create_directories(videos / "Strideon Clips");
  // This folder really exists, so its refusal below comes from where it lies and not from being
  // missing. Its path starts with the videos folder as text, so the ".." has to be resolved before
  // comparing.
  fs::create_directories(videos.parent_path() / "elsewhere");
  EXPECT_TRUE(engine::FolderOpener::IsAllowed(videos.string()));
  EXPECT_TRUE(engine::FolderOpener::IsAllowed((videos / "Strideon Clips").string()));
  EXPECT_FALSE(engine::FolderOpener::IsAllowed((videos / ".." / "elsewhere").string()));
  EXPECT_FALSE(engine::FolderOpener::IsAllowed((videos / "missing").string()));
  EXPECT_FALSE(engine::FolderOpener::IsAllowed("/"));
  EXPECT_FALSE(engine::FolderOpener::IsAllowed(""));
  // Slashes stay as they are while the space and shell characters become percent codes, such as
  // ";" to %3B and "$" to %24.
  EXPECT_EQ(engine::FolderOpener::Arguments("/tmp/a b;$(x)")[1], "file:///tmp/a%20b%3B%24%28x%29");
  fs::remove_all(videos);
  fs::remove_all(videos.parent_path() / "elsewhere");
}

TEST(FolderOpening, AMissingXdgOpenIsLoggedNotRun) {
  const fs::path videos = engine::io::VideosDir();
  fs::create_directories(videos);
  // The process id keeps test processes running at the same time from sharing, and deleting, each
  // other's folder.
  const fs::path empty = fs::temp_directory_path() / ("strideon-no-programs-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty.c_str(), 1);
  const bool headless = engine::Runtime::Headless();
  // While headless, Open would stop before it looks for the program, and the message checked below
  // would not be logged.
  engine::Runtime::SetHeadless(false);
  engine::LogCapture log;
  EXPECT_FALSE(engine::FolderOpener::Open(videos.string()));
  EXPECT_TRUE(log.Contains("xdg-open is not installed"));
  engine::Runtime::SetHeadless(headless);
  ::setenv("PATH", path.c_str(), 1);
  fs::remove_all(empty);
  fs::remove_all(videos);
}

TEST(UserMediaFolders, TheVariableElseTheUserDirsFileElseHome) {
  const std::string saved = std::getenv("XDG_VIDEOS_DIR") ? std::getenv("XDG_VIDEOS_DIR") : "";
  const std::string savedPictures = std::getenv("XDG_PICTURES_DIR") ? std::getenv("XDG_PICTURES_DIR") : "";
  ::unsetenv("XDG_PICTURES_DIR");
  const fs::path config = engine::io::ConfigHome();
  const std::string home = std::getenv("HOME");
  fs::create_directories(config);
  ::unsetenv("XDG_VIDEOS_DIR");
  // With neither the variable nor the file present, only the home folder is left to build the path
  // from.
  fs::remove(config / "user-dirs.dirs");
  EXPECT_EQ(engine::io::VideosDir(), (fs::path(home) / "Videos").string());
  std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                              "XDG_PICTURES_DIR=\"/srv/pics\"\n"
                                              "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n";
  // The file is read again on each call, so the change shows without a restart, and $HOME inside
  // the quotes is expanded.
  EXPECT_EQ(engine::io::VideosDir(), (fs::path(home) / "Filme").string());
  EXPECT_EQ(engine::io::PicturesDir(), "/srv/pics");
  std::ofstream(config / "user-dirs.dirs") << "XDG_VIDEOS_DIR=\"relative/path\"\n";
  // A relative entry is ignored rather than joined to some folder, so the result falls back to
  // Videos under home.
  EXPECT_EQ(engine::io::VideosDir(), (fs::path(home) / "Videos").string());
  ::setenv("XDG_VIDEOS_DIR", "/media/clips", 1);
  EXPECT_EQ(engine::io::VideosDir(), "/media/clips");
  fs::remove(config / "user-dirs.dirs");
  ::setenv("XDG_VIDEOS_DIR", saved.c_str(), 1);
  ::setenv("XDG_PICTURES_DIR", savedPictures.c_str(), 1);
}

}  // namespace
}  // namespace device_bridge_test
