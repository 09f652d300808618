#pragma once
// Durable whole-file writes and whole-file reads through the FileLayer.
//
// WriteFileAtomic: the bytes go to a temporary file beside the target, which is
// written, fsynced and closed, then renamed over the target; the folder is fsynced
// last so the rename itself survives a crash. With `keepBackup` the target's old
// content is first kept as "<target>.bak" (a hard link, swapped in by rename), so at
// every moment a whole copy exists under the target's name or the backup's. A failure
// removes the temporary file and leaves the target as it was, except a failed folder
// fsync, which comes after the rename: the target then already holds the new bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/FileLayer.h"

namespace engine::io {

struct WriteOptions {
  bool keepBackup = false;
  unsigned mode = 0600;
};

struct FileResult {
  bool ok = true;
  FileCall failedCall = FileCall::Open;  // meaningful when !ok
  int error = 0;                         // errno of the failed call
  // "ok", or e.g. "fsync of /x/save.tmp failed: No space left on device (errno 28)".
  std::string Describe() const;
  std::string path;  // the path of the failed call
  bool notRegular = false;  // a read found a pipe, socket or device under the name
};

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes, const WriteOptions& options = {});

// Reads the whole file, refusing one larger than `maxBytes` (error EFBIG) and anything
// but a regular file (`notRegular`), without waiting on a named pipe.
FileResult ReadFile(const std::string& path, std::vector<uint8_t>& out, std::size_t maxBytes);

// The backup name WriteFileAtomic keeps.
std::string BackupPath(const std::string& path);

}  // namespace engine::io
