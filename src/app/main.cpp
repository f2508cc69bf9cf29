// The app. Without a display (for now always) it runs headless: it opens the start-up scenes
// and plays the guided tour in content/tour.scenario, printing what happens.
#include <fstream>
#include <iostream>

#include "ScenarioRunner.h"
#include "app/AppComponents.h"
#include "app/StartupScenes.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "platform/sdl/TtfTextMeasurer.h"

int main() {
  platform::WorldConfig config;
  config.contentRoot = WG_CONTENT_DIR;
  platform::World world(std::move(config));
  RegisterAppComponents(world.Registry());
  auto fonts = std::make_shared<platform::sdl::FontSet>(std::string(WG_CONTENT_DIR) + "/fonts");
  if (fonts->Ok()) world.SetMeasurer(std::make_unique<platform::sdl::TtfTextMeasurer>(fonts));
  ScenarioRunner runner(world, std::cout);
  bool first = true;
  for (const char* scene : kStartupScenes) {
    if (!world.Scenes().LoadNow(scene, !first)) return 1;
    first = false;
  }
  std::string tour = std::string(WG_CONTENT_DIR) + "/tour.scenario";
  std::ifstream in(tour);
  if (!in) {
    std::cerr << "cannot open " << tour << "\n";
    return 1;
  }
  std::cout << "# headless run: no display; playing " << "content/tour.scenario" << "\n";
  return runner.Run(in, "tour.scenario") == 0 ? 0 : 1;
}
