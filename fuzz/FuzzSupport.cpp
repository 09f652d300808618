/*
 * Points the home and XDG folders at a new temporary folder before the engine is first touched,
 * then silences the log echo and makes the engine headless.
 */
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"

namespace strideon::fuzz {

void SetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string dir = (std::filesystem::temp_directory_path() / "strideon-fuzz-XXXXXX").string();
  // Fills in the X's in place, so dir then names the real folder.
  if (!mkdtemp(dir.data())) abort();
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "HOME"}) {
    std::string sub = dir + "/" + name;
    std::filesystem::create_directories(sub);
    setenv(name, sub.c_str(), 1);
  }
  engine::Log::SetEchoToStderr(false);
  engine::Engine::Get().SetHeadless(true);
}

}  // namespace strideon::fuzz
