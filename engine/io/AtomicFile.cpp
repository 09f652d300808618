/*
 * Writes and reads whole files through the current FileLayer and reports the first failing step as
 * a FileResult. Errors travel in errno, so a failing path builds its result before it closes or
 * unlinks anything, since those calls may overwrite errno. The write goes through temporary file,
 * optional backup, rename and folder fsync, in that order.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::io {
namespace {

// Reads errno, so it must directly follow the failed call.
FileResult Fail(FileCall call, const std::string& path) {
  FileResult r;
  r.ok = false;
  r.failedCall = call;
  r.error = errno;
  r.path = path;
  return r;
}

// A bare "save.dat" has an empty parent and gives ".", which can be opened as a folder;
// "/x/save.dat" gives "/x".
std::string FolderOf(const std::string& path) {
  std::filesystem::path p(path);
  std::filesystem::path parent = p.parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

std::string FileResult::Describe() const {
  if (ok) return "ok";
  // This case carries no errno (error stays 0), so it needs its own text.
  if (notRegular) return path + " is not a regular file";
  return std::string(FileCallName(failedCall)) + " of " + path + " failed: " + std::strerror(error) +
         " (errno " + std::to_string(error) + ")";
}

std::string BackupPath(const std::string& path) { return path + ".bak"; }

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes, const WriteOptions& options) {
  FileLayer& fs = FileLayer::Current();
  const std::string tmp = path + ".tmp";
  int fd = fs.Open(tmp, O_WRONLY | O_CREAT | O_TRUNC, options.mode);
  if (fd < 0) return Fail(FileCall::Open, tmp);

  // For failures up to the close of the temporary file; fd is -1 once there is nothing left to
  // close.
  auto abandon = [&](FileCall call, const std::string& where) {
    FileResult r = Fail(call, where);
    if (fd >= 0) fs.Close(fd);
    fs.Unlink(tmp);
    return r;
  };
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // A write may take fewer bytes than asked: 4 of 10 leaves 6 for the next round. Empty input
  // skips the loop and gives an empty file.
  while (left > 0) {
    ssize_t n = fs.Write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero bytes written sets no errno, and retrying could loop for ever, so it becomes an I/O
      // error.
      if (n == 0) errno = EIO;
      return abandon(FileCall::Write, tmp);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (fs.Fsync(fd) != 0) return abandon(FileCall::Fsync, tmp);
  int closing = fd;
  // Cleared before the close, so that abandon does not close the same descriptor twice.
  fd = -1;
  if (fs.Close(closing) != 0) return abandon(FileCall::Close, tmp);

  if (options.keepBackup) {
    // The old content under a second name first, swapped in whole by a rename.
    const std::string bak = BackupPath(path);
    const std::string bakTmp = bak + ".tmp";
    // A leftover from an interrupted run would make Link fail with EEXIST. Usually there is none,
    // so the result is ignored.
    fs.Unlink(bakTmp);
    // The link shares the old file's content; the later rename replaces only the target's name, so
    // the backup keeps the old bytes. ENOENT means a first save with nothing to back up.
    if (fs.Link(path, bakTmp) == 0) {
      if (fs.Rename(bakTmp, bak) != 0) {
        FileResult r = Fail(FileCall::Rename, bak);
        fs.Unlink(bakTmp);
        fs.Unlink(tmp);
        return r;
      }
    } else if (errno != ENOENT) {
      FileResult r = Fail(FileCall::Link, bakTmp);
      fs.Unlink(tmp);
      return r;
    }
  }
  if (fs.Rename(tmp, path) != 0) {
    FileResult r = Fail(FileCall::Rename, path);
    fs.Unlink(tmp);
    return r;
  }
  const std::string folder = FolderOf(path);
  int dfd = fs.OpenDir(folder);
  if (dfd < 0) return Fail(FileCall::OpenDir, folder);
  if (fs.FsyncDir(dfd) != 0) {
    FileResult r = Fail(FileCall::FsyncDir, folder);
    fs.Close(dfd);
    return r;
  }
  fs.Close(dfd);
  return {};
}

FileResult ReadFile(const std::string& path, std::vector<uint8_t>& out, std::size_t maxBytes) {
  out.clear();
  FileLayer& fs = FileLayer::Current();
  // Without O_NONBLOCK the open of a named pipe waits for a writer, for ever.
  int fd = fs.Open(path, O_RDONLY | O_NONBLOCK, 0);
  if (fd < 0) return Fail(FileCall::Open, path);
  // A pipe, socket or device in a data folder is no file of ours: a read from it waits for
  // a writer or never ends. (A folder keeps its own error from the read below.)
  struct stat st {};
  // If fstat itself fails, the check is passed over and the read decides.
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    fs.Close(fd);
    FileResult r;
    r.ok = false;
    r.failedCall = FileCall::Open;
    r.notRegular = true;
    r.path = path;
    return r;
  }
  uint8_t chunk[65536];
  for (;;) {
    ssize_t n = fs.Read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      FileResult r = Fail(FileCall::Read, path);
      fs.Close(fd);
      out.clear();
      return r;
    }
    if (n == 0) break;
    // Checked before appending, so out never grows past maxBytes; a file of exactly maxBytes is
    // accepted.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      errno = EFBIG;
      FileResult r = Fail(FileCall::Read, path);
      fs.Close(fd);
      out.clear();
      return r;
    }
    out.insert(out.end(), chunk, chunk + n);
  }
  fs.Close(fd);
  return {};
}

}  // namespace engine::io
