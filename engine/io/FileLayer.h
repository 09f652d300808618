#pragma once
// The handful of file-system calls that durable writes and whole-file reads make,
// behind one interface so that tests can make any of them fail.
//
// Every call returns 0 (or a count or descriptor) on success and -1 with `errno` set
// on failure, like the POSIX calls they stand for. The default layer is POSIX; a test
// installs another with FileLayer::Install and puts the default back with nullptr.
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine::io {

enum class FileCall { Open, Write, Read, Fsync, Close, Rename, Link, Unlink, OpenDir, FsyncDir };

const char* FileCallName(FileCall call);

class FileLayer {
 public:
  virtual ~FileLayer() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  virtual ssize_t Read(int fd, void* data, std::size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Link(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  // A folder opened for fsync only.
  virtual int OpenDir(const std::string& path) = 0;
  virtual int FsyncDir(int fd) = 0;

  // The layer in use (the POSIX one unless a test installed another).
  static FileLayer& Current();
  // Any thread, but only while no file work runs (tests set it up and tear it down).
  static void Install(FileLayer* layer);
  static FileLayer& Posix();
};

}  // namespace engine::io
