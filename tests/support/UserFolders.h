#pragma once
// Test processes never see the player's own folders: the config, data, state and cache
// variables of the XDG layout, and HOME behind their fallbacks, point into one fresh
// temporary folder per process, made before anything else runs and removed at exit.
// Child processes a test starts inherit the same folders.
#include <filesystem>

namespace engine::test {

// Makes the folder and points the environment at it; the first call does the work.
void RedirectUserFolders();
// The folder of this process (empty before RedirectUserFolders).
const std::filesystem::path& UserFoldersRoot();

}  // namespace engine::test
