/*
 * Keeps log lines in one process-wide list and hands each new one to an optional sink.
 */
#include "platform/Log.h"

#include <algorithm>

namespace platform {
namespace {
// A function-local static is built on first use, so logging works even during static
// initialisation.
std::vector<LogLine>& Store() {
  static std::vector<LogLine> lines;
  return lines;
}
std::function<void(const LogLine&)>& Sink() {
  static std::function<void(const LogLine&)> sink;
  return sink;
}
void Add(LogLevel level, const std::string& text) {
  Store().push_back({level, text});
  // Calling an empty std::function throws, hence the test.
  if (Sink()) Sink()(Store().back());
}
}  // namespace

void Log::Error(const std::string& text) { Add(LogLevel::Error, text); }
void Log::Info(const std::string& text) { Add(LogLevel::Info, text); }
const std::vector<LogLine>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
void Log::SetSink(std::function<void(const LogLine&)> sink) { Sink() = std::move(sink); }

// Matches the whole text, not a part of it, and so does Contains.
std::size_t Log::Count(const std::string& text, LogLevel level) {
  return static_cast<std::size_t>(std::count_if(Store().begin(), Store().end(), [&](const LogLine& l) {
    return l.level == level && l.text == text;
  }));
}
bool Log::Contains(const std::string& text, LogLevel level) { return Count(text, level) > 0; }

}  // namespace platform
