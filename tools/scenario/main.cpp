// scenario: runs a scenario script headless and prints what happens.
//   scenario [--content DIR] SCRIPT|-
#include <fstream>
#include <iostream>
#include <string>

#include "ScenarioRunner.h"
#include "app/AppComponents.h"
#include "platform/World.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/TtfTextMeasurer.h"

int main(int argc, char** argv) {
  // The default comes from a macro set at build time; --content replaces it.
  std::string content = WG_CONTENT_DIR;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) content = argv[++i];
    else if (script.empty()) script = a;
    else {
      std::cerr << "usage: scenario [--content DIR] SCRIPT|-\n";
      return 2;
    }
  }
  if (script.empty()) {
    std::cerr << "usage: scenario [--content DIR] SCRIPT|-\n";
    return 2;
  }
  platform::WorldConfig config;
  config.contentRoot = content;
  platform::World world(std::move(config));
  // Scripts address components by registered type name, so this comes before any command runs.
  RegisterAppComponents(world.Registry());
  auto fonts = std::make_shared<platform::sdl::FontSet>(std::string(content) + "/fonts");
  // Without usable fonts the world keeps the measurer it already has and the script still runs.
  if (fonts->Ok()) world.SetMeasurer(std::make_unique<platform::sdl::TtfTextMeasurer>(fonts));
  // Declared after the world and therefore destroyed before it, as the runner's destructor needs.
  ScenarioRunner runner(world, std::cout);
  runner.screenshot = [&world](const std::string& file, int w, int h, std::string& error) {
    return platform::sdl::SaveScreenshot(world, file, w, h, error);
  };
  int failures;
  if (script == "-") {
    failures = runner.Run(std::cin, "stdin");
  } else {
    std::ifstream in(script);
    if (!in) {
      std::cerr << "cannot open " << script << "\n";
      return 2;
    }
    failures = runner.Run(in, script);
  }
  // Exit status 1 means failed commands or checks; 2 is kept for wrong usage or a script that
  // cannot be opened.
  return failures == 0 ? 0 : 1;
}
