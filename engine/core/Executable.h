#pragma once
// Where the running executable lives (read from /proc/self/exe, symbolic links resolved).
#include <filesystem>

namespace engine {

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ExecutableDir();

}  // namespace engine
