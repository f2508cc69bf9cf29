#pragma once
// The engine's error and information log. Lines are kept so that tests and the scenario
// runner can read them; a sink can echo them as they arrive.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Error(const std::string& text);
  static void Info(const std::string& text);

  static const std::vector<LogLine>& Lines();
  static void Clear();
  // Called for every new line (the scenario runner prints them; the app echoes them).
  static void SetSink(std::function<void(const LogLine&)> sink);
  static bool Contains(const std::string& text, LogLevel level = LogLevel::Error);
  static std::size_t Count(const std::string& text, LogLevel level = LogLevel::Error);
};

}  // namespace platform
