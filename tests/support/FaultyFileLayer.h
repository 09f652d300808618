#pragma once
// A file layer over the POSIX one that fails on request: the Nth call of one kind
// returns -1 with a chosen errno, or a write is cut short (it writes fewer bytes
// than asked and reports that count). Installed for as long as it lives.
#include <array>
#include <cerrno>
#include <cstddef>

#include "engine/io/FileLayer.h"

namespace engine::test {

class FaultyFileLayer : public io::FileLayer {
 public:
  FaultyFileLayer() { io::FileLayer::Install(this); }
  ~FaultyFileLayer() override { io::FileLayer::Install(nullptr); }
  FaultyFileLayer(const FaultyFileLayer&) = delete;
  FaultyFileLayer& operator=(const FaultyFileLayer&) = delete;

  // The `nth` call (1 = the next one) of `call` fails with `error`.
  void FailNth(io::FileCall call, int nth, int error) {
    failCall_ = call;
    failAt_ = Count(call) + nth;
    failErrno_ = error;
  }
  // Every write writes at most `bytes` bytes.
  void CutWritesTo(std::size_t bytes) { writeLimit_ = bytes; }
  // fsync reports success without syncing (tests that need speed, not durability).
  void SkipSyncs() { skipSyncs_ = true; }
  int Count(io::FileCall call) const { return counts_[static_cast<std::size_t>(call)]; }

  int Open(const std::string& p, int f, mode_t m) override {
    return Hit(io::FileCall::Open) ? -1 : Posix().Open(p, f, m);
  }
  ssize_t Write(int fd, const void* d, std::size_t n) override {
    if (Hit(io::FileCall::Write)) return -1;
    return Posix().Write(fd, d, n < writeLimit_ ? n : writeLimit_);
  }
  ssize_t Read(int fd, void* d, std::size_t n) override { return Hit(io::FileCall::Read) ? -1 : Posix().Read(fd, d, n); }
  int Fsync(int fd) override { return Hit(io::FileCall::Fsync) ? -1 : skipSyncs_ ? 0 : Posix().Fsync(fd); }
  int Close(int fd) override {
    // The descriptor is closed even when the call reports a failure, as close(2) does.
    bool fail = Hit(io::FileCall::Close);
    Posix().Close(fd);
    return fail ? -1 : 0;
  }
  int Rename(const std::string& a, const std::string& b) override {
    return Hit(io::FileCall::Rename) ? -1 : Posix().Rename(a, b);
  }
  int Link(const std::string& a, const std::string& b) override { return Hit(io::FileCall::Link) ? -1 : Posix().Link(a, b); }
  int Unlink(const std::string& p) override { return Hit(io::FileCall::Unlink) ? -1 : Posix().Unlink(p); }
  int OpenDir(const std::string& p) override { return Hit(io::FileCall::OpenDir) ? -1 : Posix().OpenDir(p); }
  int FsyncDir(int fd) override { return Hit(io::FileCall::FsyncDir) ? -1 : skipSyncs_ ? 0 : Posix().FsyncDir(fd); }

 private:
  bool Hit(io::FileCall call) {
    int n = ++counts_[static_cast<std::size_t>(call)];
    if (call == failCall_ && n == failAt_) {
      errno = failErrno_;
      return true;
    }
    return false;
  }
  std::array<int, 10> counts_{};
  io::FileCall failCall_ = io::FileCall::Open;
  int failAt_ = -1;
  int failErrno_ = 0;
  bool skipSyncs_ = false;
  std::size_t writeLimit_ = static_cast<std::size_t>(-1);
};

}  // namespace engine::test
