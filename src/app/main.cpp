// The app. With a display it opens a window (540 x 960, portrait phone proportions, resizable)
// and runs until the window is closed or the app quits. Without a display it runs headless:
// it plays the guided tour in content/tour.scenario, printing what happens, and writes the
// tour's screenshots into a folder beside the program, printing where.
//
// For developers and test drivers:
//   --headless   no window even when there is a display
//   --control    answer a test driver's questions on standard input/output (ControlChannel.h)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "ScenarioRunner.h"
#include "app/AppComponents.h"
#include "app/ControlChannel.h"
#include "app/StartupScenes.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TtfTextMeasurer.h"

namespace {

struct Options {
  bool headless = false;
  bool control = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") options.headless = true;
    else if (a == "--control") options.control = true;
    else {
      std::cerr << "usage: wordgarden [--headless] [--control]\n";
      return false;
    }
  }
  return true;
}

bool OpenStartupScenes(platform::World& world) {
  bool first = true;
  for (const char* scene : kStartupScenes) {
    if (!world.Scenes().LoadNow(scene, !first)) return false;
    first = false;
  }
  return true;
}

int RunWindow(platform::World& world, std::shared_ptr<platform::sdl::FontSet> fonts, const Options& options) {
  platform::Log::SetSink([](const platform::LogLine& line) {
    std::cerr << (line.level == platform::LogLevel::Error ? "error: " : "info: ") << line.text << "\n";
  });
  platform::sdl::SdlApp app(world);
  std::string error;
  if (!app.Open({}, std::move(fonts), error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!OpenStartupScenes(world)) return 1;
  std::unique_ptr<ControlChannel> control;
  if (options.control) {
    control = std::make_unique<ControlChannel>(std::cin, std::cout, [&app] { app.Wake(); });
    app.beforeFrame = [&] { control->Poll(world); };
    std::cout << "ready" << std::endl;
  }
  app.Run();
  return 0;
}

int RunHeadless(platform::World& world, const std::filesystem::path& program) {
  ScenarioRunner runner(world, std::cout);
  std::filesystem::path shots = std::filesystem::absolute(program).parent_path() / "tour-screenshots";
  std::error_code ec;
  std::filesystem::create_directories(shots, ec);
  runner.screenshot = [&](const std::string& file, int w, int h, std::string& error) {
    return platform::sdl::SaveScreenshot(world, (shots / file).string(), w, h, error);
  };
  if (!OpenStartupScenes(world)) return 1;
  std::string tour = std::string(WG_CONTENT_DIR) + "/tour.scenario";
  std::ifstream in(tour);
  if (!in) {
    std::cerr << "cannot open " << tour << "\n";
    return 1;
  }
  std::cout << "# headless run: no display; playing content/tour.scenario\n";
  std::cout << "# screenshots go to " << shots.string() << "\n";
  return runner.Run(in, "tour.scenario") == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  platform::WorldConfig config;
  config.contentRoot = WG_CONTENT_DIR;
  bool window = !options.headless && platform::sdl::SdlApp::DisplayAvailable();
  if (window) config.clock = std::make_unique<platform::RealClock>();
  platform::World world(std::move(config));
  RegisterAppComponents(world.Registry());
  auto fonts = std::make_shared<platform::sdl::FontSet>(std::string(WG_CONTENT_DIR) + "/fonts");
  if (fonts->Ok()) world.SetMeasurer(std::make_unique<platform::sdl::TtfTextMeasurer>(fonts));
  int status = window ? RunWindow(world, fonts, options) : RunHeadless(world, argv[0]);
  SDL_Quit();
  return status;
}
