// Frame cost of the multiple-choice screen with 100 questions at 1080x1920, drawn by the
// software renderer on an RGB888 surface (what headless screenshots use):
//   FullRedraw: every frame draws everything (as after any change);
//   IdleFrame: nothing changed, so the renderer only checks that and draws nothing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/AppComponents.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TtfTextMeasurer.h"

namespace {

std::string HundredQuestions() {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "Which word means number " + std::to_string(i) + "?\nright " + std::to_string(i) + "\nwrong\nother\n";
  return text;
}

struct Screen {
  std::unique_ptr<platform::World> world;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<platform::sdl::SdlRenderer> renderer;

  Screen() {
    platform::WorldConfig config;
    config.contentRoot = WG_CONTENT_DIR;
    world = std::make_unique<platform::World>(std::move(config));
    RegisterAppComponents(world->Registry());
    auto fonts = std::make_shared<platform::sdl::FontSet>(std::string(WG_CONTENT_DIR) + "/fonts");
    world->SetMeasurer(std::make_unique<platform::sdl::TtfTextMeasurer>(fonts));
    world->Scenes().LoadNow("Startup", false);
    world->Scenes().LoadNow("LessonMenu", true);
    auto questions = std::make_shared<platform::TextResource>();
    questions->name = "bench/mcq";
    questions->bytes = HundredQuestions();
    SaveLoadLocalDB::Instance()->SetLessonMCQQuestionsText(questions);
    world->Scenes().LoadNow("MultipleChoice", true);
    world->RunFrames(5);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<platform::sdl::SdlRenderer>(sdl, fonts);
  }
  ~Screen() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  bool Ready() {
    platform::Node* list = platform::FindByPath(*world, "Exercise/Scroll/Viewport/Content/Section/List");
    return list && list->ChildCount() == 100;
  }
};

void FullRedraw(benchmark::State& state) {
  Screen s;
  if (!s.Ready()) return state.SkipWithError("the screen did not build 100 questions");
  s.renderer->Draw(*s.world);  // warm the text and picture caches
  for (auto _ : state) {
    s.renderer->ForceRedraw();
    s.renderer->Draw(*s.world);
    SDL_RenderFlush(s.sdl);
  }
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

void IdleFrame(benchmark::State& state) {
  Screen s;
  if (!s.Ready()) return state.SkipWithError("the screen did not build 100 questions");
  s.renderer->Draw(*s.world);
  for (auto _ : state) {
    s.renderer->Draw(*s.world);
    if (s.renderer->LastFrameDrew()) return state.SkipWithError("an idle frame drew");
  }
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

// A whole world frame while idle (input, updates, layout check, the renderer's check).
void IdleWorldFrame(benchmark::State& state) {
  Screen s;
  if (!s.Ready()) return state.SkipWithError("the screen did not build 100 questions");
  s.world->SetRenderer(s.renderer.get());
  s.world->Frame();
  for (auto _ : state) s.world->Frame();
  s.world->SetRenderer(nullptr);
}
BENCHMARK(IdleWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
