#pragma once
// The user's own folders for pictures and videos, by the XDG user-dirs rules:
// $XDG_PICTURES_DIR / $XDG_VIDEOS_DIR when set to an absolute path, else the line of
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs) that names them
// ("$HOME/..." or an absolute path), else ~/Pictures and ~/Videos. Read at every
// call; nothing is created.
#include <string>

namespace engine::io {

std::string PicturesDir();
std::string VideosDir();

}  // namespace engine::io
