/*
 * Turns a release of F12 into a PNG file while keeping the encoding and disk work off the calling
 * thread. Update watches the key and calls TakeScreenshot, which captures the picture, settles a
 * path and posts a job that encodes and writes it. The two sides share the set of pending paths,
 * guarded by one mutex: a path enters it before its job is posted and leaves it when that job
 * ends.
 */
#include "game/sandbox/Screenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyState.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/UserFolders.h"
#include "engine/jobs/SerialWorker.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Utils::Screenshot, "Screenshot");

namespace Varnholt::Utils {

namespace {

// A function-local static is built on first use, so the order in which other statics are set up
// doesn't matter.
std::function<std::tm()>& ClockForTests() {
  static std::function<std::tm()> clock;
  return clock;
}

std::tm LocalNow() {
  if (ClockForTests()) return ClockForTests()();
  const std::time_t t = std::time(nullptr);
  // localtime_r fills this caller-owned struct, unlike localtime, whose result sits in a buffer
  // that another call may overwrite.
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// The writer thread and the names its pending shots hold.
struct Writes {
  // Guards `pending`, which the capturing thread fills and the worker empties.
  std::mutex mutex;
  std::set<std::string> pending;
  // Declared last, so it is destroyed first, while the mutex and the set its jobs use still exist.
  engine::jobs::SerialWorker worker;
};
Writes& W() {
  static Writes w;
  return w;
}

// `name` + ".png" in `folder`, or with "_2", "_3"... when that is on disk or being written.
std::string FreePath(const std::string& folder, const std::string& file) {
  // `file` must end in ".png", as FileName's results do: four characters are cut so that the
  // number can go before the extension. With shot_09_05_03.png on disk and shot_09_05_03_2.png
  // pending, the result ends in _3.png. The caller must hold the mutex, since `pending` is read
  // without locking here.
  const std::string stem = file.substr(0, file.size() - 4);
  Writes& w = W();
  for (int n = 1;; ++n) {
    const std::string candidate = folder + "/" + (n == 1 ? stem : stem + "_" + std::to_string(n)) + ".png";
    std::error_code ec;
    if (!w.pending.count(candidate) && !std::filesystem::exists(candidate, ec)) return candidate;
  }
}

}  // namespace

void Screenshot::Visit(engine::FieldVisitor& v) {
  v.Field("screenshotName", screenshotName);
  v.Field("uniqueName", uniqueName);
  v.Field("captureOnF12", captureOnF12);
  v.Field("scale", scale);
  // The checks below repair values that were just read; on writing, the fields go out as they are.
  if (!v.Reading()) return;
  if (!ValidName(screenshotName)) {
    engine::Log::Warning(v.Where() + ": screenshotName \"" + screenshotName +
                         "\" is not 1 to 64 of A-Z, a-z, 0-9, '_' and '-'; \"" + kDefaultName + "\" is used");
    screenshotName = kDefaultName;
  }
  if (scale < 1 || scale > kMaxScale) {
    const int clamped = std::clamp(scale, 1, kMaxScale);
    engine::Log::Warning(v.Where() + ": scale " + std::to_string(scale) + " is outside 1.." +
                         std::to_string(kMaxScale) + "; " + std::to_string(clamped) + " is used");
    scale = clamped;
  }
}

bool Screenshot::ValidName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // Neither '/' nor '.' passes, so a valid name can't lead out of the folder or bring its own
  // extension. Explicit ranges keep the test independent of the locale.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string Screenshot::FileName(const std::string& base, bool unique, const std::tm& now) {
  if (!unique) return base + ".png";
  char time[16];
  std::snprintf(time, sizeof time, "%02d_%02d_%02d", now.tm_hour, now.tm_min, now.tm_sec);
  return base + "_" + time + ".png";
}

std::string Screenshot::Folder() { return engine::io::PicturesDir() + "/Strideon"; }

bool Screenshot::WaitForWrites(int milliseconds) { return W().worker.Drain(std::chrono::milliseconds(milliseconds)); }

void Screenshot::SetClockForTests(std::function<std::tm()> clock) { ClockForTests() = std::move(clock); }

void Screenshot::Update() {
  if (!captureOnF12) return;
  if (!engine::InputSystem::Get().CurrentKeyboard()) return;
  if (engine::KeyHeld("<Keyboard>/f12")) {
    captureKeyHeld = true;
    return;
  }
  if (captureKeyHeld) {
    // Cleared before the shot, so the frames that follow with the key up take no more.
    captureKeyHeld = false;
    TakeScreenshot();
  }
}

void Screenshot::TakeScreenshot() {
  if (engine::Graphics::Headless()) {
    engine::Log::Info("screenshot not taken: a headless run draws no picture");
    return;
  }
  // Scene data was checked at load; code may have set anything since.
  const std::string base = ValidName(screenshotName) ? screenshotName : kDefaultName;
  const int asked = std::clamp(scale, 1, kMaxScale);
  const std::string folder = Folder();
  const std::string file = FileName(base, uniqueName, LocalNow());

  int used = asked;
  // Shared ownership lets the posted job keep the picture alive after this method has returned.
  auto image = std::make_shared<engine::Image>(engine::RenderSystem::CaptureAtScale(asked, &used));

  std::string path;
  {
    Writes& w = W();
    // Choosing the path and entering it in `pending` happen under one lock. A shot's file may not
    // exist yet when the next is taken in the same second, so the disk check alone would give both
    // the same name.
    std::lock_guard<std::mutex> hold(w.mutex);
    std::error_code ec;
    if (uniqueName) {
      path = FreePath(folder, file);
    } else {
      path = folder + "/" + file;
      if (std::filesystem::exists(path, ec)) engine::Log::Info("screenshot replaces " + path);
    }
    w.pending.insert(path);
  }
  W().worker.Post([image, path, folder] {
    std::error_code ec;
    // An error here isn't reported on its own; the outcome of the write below is what gets logged.
    std::filesystem::create_directories(folder, ec);
    const std::vector<uint8_t> png = image->EncodePng();
    engine::io::FileResult r;
    if (png.empty()) {
      r.ok = false;
    } else {
      r = engine::io::WriteFileAtomic(
          path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), {false, 0644});
    }
    if (r.ok)
      engine::Log::Info("screenshot saved: " + path + " (" + std::to_string(image->Width()) + "x" +
                        std::to_string(image->Height()) + ")");
    else
      engine::Log::Error("screenshot not saved to " + path + ": " + (png.empty() ? "the picture could not be encoded" : r.Describe()));
    // Locked after the write, so a new shot doesn't wait for the disk. The path is released on
    // failure too, which frees the name for a later shot.
    std::lock_guard<std::mutex> hold(W().mutex);
    W().pending.erase(path);
  });
}

}  // namespace Varnholt::Utils
