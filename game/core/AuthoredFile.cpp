#include "game/core/AuthoredFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace Varnholt::Strideon::Authoring {

void WriteAuthoredFile(const std::string& path, const std::string& text) {
  std::filesystem::path tmp = path + ".tmp";
  {
    std::ofstream f(tmp);
    if (!f) throw engine::Error(path + ": cannot be written");
    f << text << "\n";
    if (!f) throw engine::Error(path + ": cannot be written");
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) throw engine::Error(path + ": cannot be written (" + ec.message() + ")");
}

}  // namespace Varnholt::Strideon::Authoring
