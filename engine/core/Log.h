#pragma once
// The platform log: standard error plus a file under $XDG_STATE_HOME/strideon/.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);
  static void Write(LogLevel level, const std::string& text);
  // "{message}\n{stack trace}" at error level. The trace is the one the exception
  // carries when it is an engine::Error (of its inner cause when it has one), else
  // the trace at the point of the call.
  static void Exception(const std::exception& e);
  static void UnknownException();

  // Extra receivers of every line (tests use LogCapture). Returns a token for RemoveSink.
  static int AddSink(std::function<void(const LogLine&)> sink);
  static void RemoveSink(int token);
  // Whether lines also go to standard error (on by default).
  static void SetEchoToStderr(bool on);
  // Opens the log file; called once at start-up by the runtime. An empty path picks the default.
  static void OpenFile(const std::string& path = "");
  static std::string DefaultFilePath();
};

// Collects every log line while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogLine> Lines() const;
  int Count(LogLevel level) const;
  bool Contains(const std::string& fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int token_;
};

// Text of the current call stack, one frame per line.
std::string CurrentStackTrace(int skip = 1);

// Exception type that records the stack where it was thrown and an optional inner cause.
// The frames are named only when the trace is asked for: most errors are caught and
// reported by their message alone.
class Error : public std::exception {
 public:
  explicit Error(std::string message, std::exception_ptr inner = nullptr);
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& StackTrace() const;
  std::exception_ptr Inner() const { return inner_; }

 private:
  struct Trace;
  std::string message_;
  std::shared_ptr<Trace> trace_;
  std::exception_ptr inner_;
};

// Runs `fn`; an exception is logged with Log::Exception and swallowed. Returns false if it threw.
bool Guarded(const std::function<void()>& fn);
template <class F>
bool GuardedCall(F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::UnknownException();
  }
  return false;
}

}  // namespace engine
