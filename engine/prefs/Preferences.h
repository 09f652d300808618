#pragma once
// The per-user preference store: string, int and float values by key in one JSON
// file under $XDG_CONFIG_HOME/strideon/, written atomically (temporary file, fsync,
// rename) by Save and at quit.
#include <string>

namespace engine {

class Preferences {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store if it changed. Returns false (and logs) when writing failed.
  static bool Save();

  static std::string DefaultPath();
  // Uses another file (tests); the store is read from it at the next access.
  static void SetPath(const std::string& path);
  static std::string Path();
};

}  // namespace engine
