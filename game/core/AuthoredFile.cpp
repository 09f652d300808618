/*
 * Hands authored output to the engine's atomic writer and turns a failed result into an exception.
 */
#include "game/core/AuthoredFile.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace Varnholt::Strideon::Authoring {

void WriteAuthoredBytes(const std::string& path, const std::string& bytes) {
  // Mode 0644 lets the owner read and write and everyone else only read.
  engine::io::FileResult r = engine::io::WriteFileAtomic(path, bytes, {.keepBackup = false, .mode = 0644});
  if (!r.ok) throw engine::Error(path + ": cannot be written: " + r.Describe());
}

void WriteAuthoredFile(const std::string& path, const std::string& text) { WriteAuthoredBytes(path, text + "\n"); }

}  // namespace Varnholt::Strideon::Authoring
