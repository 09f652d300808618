#pragma once
// Where the program keeps its files: the XDG base folders, each with its usual
// fallback under $HOME and, without a home, the temporary folder.
//
//   config  $XDG_CONFIG_HOME or ~/.config          preferences
//   data    $XDG_DATA_HOME   or ~/.local/share     save file, replays
//   state   $XDG_STATE_HOME  or ~/.local/state     log
//
// The variables are read at every call, so a test that points them at a temporary
// folder redirects every user of these helpers. A relative value is ignored, as the
// XDG rules say.
#include <string>

namespace engine::io {

std::string ConfigHome();
std::string DataHome();
std::string StateHome();

// The program's own folder inside each ("<base>/strideon").
std::string AppConfigDir();
std::string AppDataDir();
std::string AppStateDir();

// Whether `path`, made absolute and normalised (".", ".." and repeated slashes taken
// out; symbolic links of the existing part resolved), lies strictly inside `root`.
// An empty root or path never does.
bool IsUnder(const std::string& root, const std::string& path);

}  // namespace engine::io
