/*
 * Reads the /proc/self/exe link to find the program's folder; a failed read gives an empty path.
 */
#include "engine/core/Executable.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

}  // namespace engine
