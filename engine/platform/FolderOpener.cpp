/*
 * Checks a folder against the videos directory, turns it into a file address and starts the
 * desktop's opener on it. Open makes the check first, then the headless test, and only then builds
 * the arguments, so a refused folder never reaches a launcher. A launcher held in the static slot
 * replaces both the PATH search and the double fork.
 */
#include "engine/platform/FolderOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataPaths.h"
#include "engine/io/UserFolders.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::function<bool(const std::vector<std::string>&)>& Launcher() {
  static std::function<bool(const std::vector<std::string>&)> launcher;
  return launcher;
}

// Works byte by byte: a space (0x20) becomes %20, from hex[2] and hex[0]. A literal % becomes %25,
// so it cannot be read back as the start of an escape; slashes stay, to keep the path's structure.
std::string PercentEncoded(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Resolves symbolic links in the part of the path that exists, so a link and its target compare
// equal in IsAllowed.
std::string Normal(const std::string& p) {
  std::error_code ec;
  fs::path n = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return n.lexically_normal().string();
}

// The program's path on $PATH, or empty.
std::string FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    // Empty and relative entries are skipped, so the result does not depend on the current
    // directory.
    if (!dir.empty() && dir[0] == '/') {
      std::string candidate = dir + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

// Fork, then fork again so the launcher's child is reaped at once and the program
// runs on under init; exec with the vector, no shell.
bool Spawn(const std::string& program, const std::vector<std::string>& args) {
  // Built before the fork, so the child allocates nothing between fork and exec. The pointers
  // borrow from args, and execv needs the null at the end.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    Log::Warning(std::string("could not start ") + program + ": " + std::strerror(errno));
    return false;
  }
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
      }
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait before the child has exited; without the retry the child would
  // stay behind as a zombie.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // This status tells only whether the second fork worked. A failed execv exits with 127 in the
  // grandchild, which is not waited for here, so true means started rather than shown.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Warning(std::string("could not start ") + program);
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> FolderOpener::Arguments(const std::string& folder) {
  return {"xdg-open", "file://" + PercentEncoded(Normal(folder))};
}

bool FolderOpener::IsAllowed(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  const std::string videos = io::VideosDir();
  return Normal(folder) == Normal(videos) || io::IsUnder(videos, folder);
}

bool FolderOpener::Open(const std::string& folder) {
  if (!IsAllowed(folder)) {
    Log::Warning("not opening '" + folder + "': only the videos folder and folders in it are opened");
    return false;
  }
  if (Runtime::Headless()) {
    Log::Info("not opening " + folder + " in a headless run");
    return false;
  }
  const std::vector<std::string> args = Arguments(folder);
  if (Launcher()) return Launcher()(args);
  const std::string program = FindOnPath("xdg-open");
  if (program.empty()) {
    Log::Warning("cannot show " + folder + ": xdg-open is not installed");
    return false;
  }
  return Spawn(program, args);
}

void FolderOpener::SetLauncherForTests(std::function<bool(const std::vector<std::string>&)> launcher) {
  Launcher() = std::move(launcher);
}

}  // namespace engine
