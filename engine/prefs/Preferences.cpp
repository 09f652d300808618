/*
 * Keeps settings in one in-memory JSON object shared by the whole process and guarded by one
 * mutex. Reads, writes and deletions first load the file if that has not happened since the start
 * or the last SetPath, then work on the object alone. Changes set a dirty flag, and Save writes
 * the object out only when that flag is set.
 */
#include "engine/prefs/Preferences.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"

namespace engine {
namespace {

// Settings and bindings take a few kilobytes.
constexpr std::size_t kMostBytes = std::size_t{16} << 20;

struct PrefState {
  std::mutex mutex;
  std::string path;
  bool loaded = false;
  bool dirty = false;
  nlohmann::json values = nlohmann::json::object();
};

PrefState& S() {
  static PrefState s;
  return s;
}

// The caller must hold the mutex, which is not recursive. DefaultPath takes no lock, so it can be
// called from here.
void LoadLocked(PrefState& s) {
  if (s.loaded) return;
  // Set before the read, so a missing or unreadable file is tried once and warned of at most once,
  // not at each access.
  s.loaded = true;
  if (s.path.empty()) s.path = Preferences::DefaultPath();
  // Through the whole-file reader: a pipe or device under the name neither waits for a
  // writer nor fills the memory.
  std::vector<uint8_t> bytes;
  const io::FileResult read = io::ReadFile(s.path, bytes, kMostBytes);
  // A missing file is an ordinary state: the store stays empty, without a warning.
  if (!read.ok && read.error == ENOENT && !read.notRegular) return;
  auto j = read.ok ? nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false) : nlohmann::json();
  if (!read.ok || j.is_discarded() || !j.is_object()) {
    Log::Warning("preferences at " + s.path + " are unreadable; starting empty");
    return;
  }
  s.values = std::move(j);
}

template <class T>
T Get(const std::string& key, T fallback) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  // A value of another type yields the fallback: a stored 2.5 read as int does, while a stored 3
  // read as float gives 3.0.
  if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->template get<std::string>() : fallback;
  } else if constexpr (std::is_same_v<T, int>) {
    return it->is_number_integer() ? it->template get<int>() : fallback;
  } else {
    return it->is_number() ? it->template get<float>() : fallback;
  }
}

template <class T>
void Set(const std::string& key, const T& v) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  s.values[key] = v;
  s.dirty = true;
}

}  // namespace

std::string Preferences::DefaultPath() {
  return (std::filesystem::path(io::AppConfigDir()) / "preferences.json").string();
}

// Unsaved changes meant for the former file are dropped here, not written.
void Preferences::SetPath(const std::string& path) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.path = path;
  s.loaded = false;
  s.dirty = false;
  s.values = nlohmann::json::object();
}

std::string Preferences::Path() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  return s.path.empty() ? DefaultPath() : s.path;
}

std::string Preferences::GetString(const std::string& k, const std::string& f) { return Get<std::string>(k, f); }
int Preferences::GetInt(const std::string& k, int f) { return Get<int>(k, f); }
float Preferences::GetFloat(const std::string& k, float f) { return Get<float>(k, f); }
void Preferences::SetString(const std::string& k, const std::string& v) { Set(k, v); }
void Preferences::SetInt(const std::string& k, int v) { Set(k, v); }
void Preferences::SetFloat(const std::string& k, float v) { Set(k, v); }

bool Preferences::HasKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  return s.values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  if (s.values.erase(key)) s.dirty = true;
}

void Preferences::DeleteAll() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  // Loading first matters even though the values go: a load left for later would bring the file's
  // old entries back.
  LoadLocked(s);
  s.values = nlohmann::json::object();
  s.dirty = true;
}

bool Preferences::Save() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  if (!s.dirty) return true;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), ec);
  io::FileResult r = io::WriteFileAtomic(s.path, s.values.dump(2));
  if (!r.ok) {
    Log::Error("could not write preferences to " + s.path + ": " + r.Describe());
    return false;
  }
  // Reached only after a good write; a failed one leaves the flag set, so the next Save tries
  // again.
  s.dirty = false;
  return true;
}

}  // namespace engine
