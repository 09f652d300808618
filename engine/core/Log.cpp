/*
 * Every log call ends in Write(), which prints to standard error and the open log file under one
 * lock and then hands the line to the registered sinks with the lock released. Exceptions are
 * logged with a stack trace: an Error captures raw frame addresses when constructed and
 * NameFrames() turns them into text on demand, while other exceptions get the trace of the logging
 * call. LogCapture is a sink that collects lines behind a mutex of its own.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "engine/io/DataPaths.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, std::function<void(const LogLine&)>> sinks;
  int nextToken = 1;
  bool echo = true;
  std::ofstream file;
};

LogState& State() {
  static LogState* s = new LogState();  // never destroyed: logging works during shutdown
  return *s;
}

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Info(const std::string& t) { Write(LogLevel::Info, t); }
void Log::Warning(const std::string& t) { Write(LogLevel::Warning, t); }
void Log::Error(const std::string& t) { Write(LogLevel::Error, t); }

void Log::Write(LogLevel level, const std::string& text) {
  LogLine line{level, text};
  // Sinks are copied under the lock and called after it is released, because the mutex is not
  // recursive: a sink that logs or calls AddSink() would otherwise deadlock. A sink removed by
  // another during the same Write() still gets this line.
  std::vector<std::function<void(const LogLine&)>> sinks;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::cerr << "[" << LevelName(level) << "] " << text << "\n";
    if (s.file.is_open()) s.file << "[" << LevelName(level) << "] " << text << "\n" << std::flush;
    for (auto& [k, f] : s.sinks) sinks.push_back(f);
  }
  for (auto& f : sinks) f(line);
}

void Log::Exception(const std::exception& e) {
  const std::exception* cause = &e;
  std::string trace;
  if (auto* err = dynamic_cast<const engine::Error*>(&e)) {
    trace = err->StackTrace();
    // An exception_ptr can only be examined by rethrowing it. Just an inner engine::Error replaces
    // the trace; another inner type leaves the outer one, and deeper causes are not followed.
    if (err->Inner()) {
      try {
        std::rethrow_exception(err->Inner());
      } catch (const engine::Error& inner) {
        trace = inner.StackTrace();
      } catch (...) {
      }
    }
  } else {
    // Skips two frames, meant for CurrentStackTrace() and this method, so the trace starts at the
    // caller.
    trace = CurrentStackTrace(2);
  }
  (void)cause;
  Write(LogLevel::Error, std::string(e.what()) + "\n" + trace);
}

void Log::UnknownException() { Write(LogLevel::Error, "unknown exception\n" + CurrentStackTrace(2)); }

int Log::AddSink(std::function<void(const LogLine&)> sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int t = s.nextToken++;
  s.sinks[t] = std::move(sink);
  return t;
}

void Log::RemoveSink(int token) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(token);
}

void Log::SetEchoToStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

std::string Log::DefaultFilePath() {
  return (std::filesystem::path(io::AppStateDir()) / "strideon.log").string();
}

void Log::OpenFile(const std::string& path) {
  std::string p = path.empty() ? DefaultFilePath() : path;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(p).parent_path(), ec);
  // Opening a pipe for writing waits for a reader, for ever: only a regular file (or
  // none yet) takes the log.
  const auto kind = std::filesystem::status(p, ec).type();
  const bool usable = kind == std::filesystem::file_type::regular || kind == std::filesystem::file_type::not_found;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (usable) s.file.open(p, std::ios::app);
  }
  // Logged after the block above ends, since Write() locks the same mutex.
  if (!usable) Warning("the log file " + p + " is not a regular file; the log is not kept");
}

LogCapture::LogCapture() {
  token_ = Log::AddSink([this](const LogLine& l) {
    std::lock_guard lock(mutex_);
    lines_.push_back(l);
  });
}
LogCapture::~LogCapture() { Log::RemoveSink(token_); }
std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}
int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}
bool LogCapture::Contains(const std::string& f) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text.find(f) != std::string::npos) return true;
  return false;
}
void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

namespace {
std::string NameFrames(void* const* frames, int n, int skip) {
  char** symbols = backtrace_symbols(frames, n);
  std::string out;
  for (int i = skip; i < n; ++i) {
    std::string s = symbols ? symbols[i] : "?";
    // "binary(mangled+0x12) [0x...]": demangle the middle part.
    auto open = s.find('('), plus = s.find('+', open == std::string::npos ? 0 : open);
    // For "game(_Z3foov+0x12) [0x40]" open is 4 and plus is 12, so the seven characters between
    // them are demangled to "foo()". A frame without a name, "game(+0x12)", keeps its text, as
    // does a name that fails to demangle.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      std::string mangled = s.substr(open + 1, plus - open - 1);
      int status = 0;
      char* dem = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
      if (status == 0 && dem) {
        s = dem;
      }
      std::free(dem);
    }
    out += "  at " + s + "\n";
  }
  // backtrace_symbols() allocates one block for all the strings, so this one free releases them.
  std::free(symbols);
  return out;
}
}  // namespace

std::string CurrentStackTrace(int skip) {
  void* frames[48];
  int n = backtrace(frames, 48);
  return NameFrames(frames, n, skip);
}

// Copies of an Error share one Trace, so the frames are named at most once, by whichever copy asks
// first.
struct Error::Trace {
  void* frames[48];
  int count = 0;
  std::once_flag named;
  std::string text;
};

Error::Error(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), trace_(std::make_shared<Trace>()), inner_(inner) {
  trace_->count = backtrace(trace_->frames, 48);
}

const std::string& Error::StackTrace() const {
  // Skip 1 leaves out the frame of the Error constructor itself.
  std::call_once(trace_->named, [t = trace_.get()] { t->text = NameFrames(t->frames, t->count, 1); });
  return trace_->text;
}

bool Guarded(const std::function<void()>& fn) { return GuardedCall(fn); }

}  // namespace engine
