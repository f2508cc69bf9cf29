#pragma once
// Runs a scripted session against a headless world and prints what happens, one line per
// event: log lines, sound events, scene lists and node dumps (JSON). See the README for the
// command list. Lines from the app are printed as they happen, so the output reads in order.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace platform {
class World;
}

class ScenarioRunner {
 public:
  // `world` must be the current world; the runner prints to `out`.
  ScenarioRunner(platform::World& world, std::ostream& out);
  ~ScenarioRunner();

  // Runs every command of the script. Returns the number of failed commands and checks.
  int Run(std::istream& script, const std::string& scriptName);
  // Runs one command line; false when it failed.
  bool RunLine(const std::string& line);
  // Called for "screenshot FILE [W H]"; the device backend provides it.
  std::function<bool(const std::string& file, int width, int height, std::string& error)> screenshot;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
