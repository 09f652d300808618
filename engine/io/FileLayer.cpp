/*
 * Passes file calls straight to the system, or to a substitute layer when one is installed.
 * Callers fetch the layer through Current and get the raw return values, with errno as the system
 * call left it. Retries and short reads or writes are therefore the caller's to handle.
 */
#include "engine/io/FileLayer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace engine::io {
namespace {

class PosixLayer final : public FileLayer {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override {
    // O_CLOEXEC keeps the descriptor from leaking into programs started by exec. The mode matters
    // only when the file is created, and the umask still applies.
    return ::open(path.c_str(), flags | O_CLOEXEC, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
  ssize_t Read(int fd, void* data, std::size_t size) override { return ::read(fd, data, size); }
  int Fsync(int fd) override { return ::fsync(fd); }
  int Close(int fd) override { return ::close(fd); }
  int Rename(const std::string& from, const std::string& to) override {
    return std::rename(from.c_str(), to.c_str());
  }
  int Link(const std::string& from, const std::string& to) override { return ::link(from.c_str(), to.c_str()); }
  int Unlink(const std::string& path) override { return ::unlink(path.c_str()); }
  int OpenDir(const std::string& path) override {
    // O_DIRECTORY makes the open fail on anything but a folder.
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  int FsyncDir(int fd) override { return ::fsync(fd); }
};

std::atomic<FileLayer*> installed{nullptr};

}  // namespace

const char* FileCallName(FileCall call) {
  switch (call) {
    case FileCall::Open: return "open";
    case FileCall::Write: return "write";
    case FileCall::Read: return "read";
    case FileCall::Fsync: return "fsync";
    case FileCall::Close: return "close";
    case FileCall::Rename: return "rename";
    case FileCall::Link: return "link";
    case FileCall::Unlink: return "unlink";
    case FileCall::OpenDir: return "open folder";
    case FileCall::FsyncDir: return "folder fsync";
  }
  // Reached only by a value outside the enum.
  return "?";
}

FileLayer& FileLayer::Posix() {
  static PosixLayer posix;
  return posix;
}

// The acquire load pairs with the release store in Install, so a thread that sees a new layer also
// sees it fully built.
FileLayer& FileLayer::Current() {
  FileLayer* l = installed.load(std::memory_order_acquire);
  return l ? *l : Posix();
}

// Only the pointer is kept, so the layer must outlive its use; null brings the system's layer
// back.
void FileLayer::Install(FileLayer* layer) { installed.store(layer, std::memory_order_release); }

}  // namespace engine::io
