#include "game/core/AuthoredFile.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace Varnholt::Strideon::Authoring {

void WriteAuthoredFile(const std::string& path, const std::string& text) {
  engine::io::FileResult r = engine::io::WriteFileAtomic(path, text + "\n", {.keepBackup = false, .mode = 0644});
  if (!r.ok) throw engine::Error(path + ": cannot be written: " + r.Describe());
}

}  // namespace Varnholt::Strideon::Authoring
