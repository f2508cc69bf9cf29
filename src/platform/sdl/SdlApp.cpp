/*
 * Owns the window and the SDL renderer, and turns SDL events into world frames. Open must succeed
 * before Run, which dispatches pending events, runs one world frame, refreshes the sound, presents
 * if something was drawn and then sleeps off the spare time. Dispatch reports whether an event
 * mattered, and that feeds the count of quiet frames that decides when the loop waits instead of
 * ticking.
 */
#include "platform/sdl/SdlApp.h"

#include <cstring>

#include "platform/Audio.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform::sdl {

bool SdlApp::DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
  // A desktop without a display server: do not let SDL probe (its probes print noise).
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) return false;
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
              SDL_GetNumVideoDisplays() > 0;
  // SDL counts subsystem starts, so this undoes only the one made above.
  if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

SdlApp::SdlApp(World& world) : world_(world), input_(world) {}

SdlApp::~SdlApp() {
  // The world may outlive the app: give it back the recording backend before the device goes.
  if (audio_) world_.GetAudio().SetBackend(std::make_unique<RecordingAudioBackend>(world_));
  // Detach only our own renderer, as the world may have been given another since. The order below
  // matters: our renderer uses the SDL one, which in turn belongs to the window.
  if (world_.GetRenderer() == renderer_.get()) world_.SetRenderer(nullptr);
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlApp::Open(const SdlAppOptions& options, std::shared_ptr<FontSet> fonts, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video: ") + SDL_GetError();
    return false;
  }
  // Phones may turn either way; touches are not turned into mouse events and back.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back button is ours, not the system's
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Failures from here on leave what was already created to the destructor.
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, std::move(fonts));
  world_.SetRenderer(renderer_.get());

  // On a high-DPI screen a window of 540x960 points may have 1080x1920 pixels, so the input gets
  // both sizes.
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
  input_.SetRenderer(sdlRenderer_);
  input_.SetMetrics({float(ww), float(wh)}, {float(pw), float(ph)});
  wakeEvent_ = SDL_RegisterEvents(1);
  OpenAudio();
  return true;
}

void SdlApp::OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Sound output is off: ") + SDL_GetError());
    return;
  }
  std::string error;
  auto backend = SdlAudioBackend::Open(error);
  if (!backend) {
    Log::Error("Sound output is off: " + error);
    return;
  }
  // Keep the raw pointer before the move empties backend.
  audio_ = backend.get();
  world_.GetAudio().SetBackend(std::move(backend));
}

void SdlApp::Wake() {
  // 0 means Open has not registered the event yet, and -1 is SDL's answer when no event numbers
  // are left.
  if (wakeEvent_ == 0 || wakeEvent_ == Uint32(-1)) return;
  SDL_Event e{};
  e.type = wakeEvent_;
  SDL_PushEvent(&e);
}

bool SdlApp::Dispatch(const SDL_Event& e) {
  // Counts as activity, so the loop ticks again for a few frames instead of going straight back to
  // waiting.
  if (e.type == wakeEvent_) return true;
  bool mattered = input_.Handle(e);
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET ||
      (e.type == SDL_WINDOWEVENT && mattered))
    renderer_->ForceRedraw();  // the window's pixels were lost or resized
  return mattered;
}

void SdlApp::Pace(std::uint64_t frameStart) const {
  double elapsed = double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency());
  double rest = kFrameSeconds - elapsed;
  // The delay is cut to whole milliseconds: after 4 ms of work about 12.67 ms remain and it sleeps
  // 12. A rest of 1 ms or less is not slept.
  if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
}

void SdlApp::Run() {
  int quietFrames = 0;
  while (!world_.QuitRequested()) {
    std::uint64_t start = SDL_GetPerformanceCounter();
    bool active = false;
    SDL_Event e;
    if (quietFrames >= kQuietFrames) {
      ++idleWaits_;
      // Dispatch stands first in the "or" so that it still runs once active is true; the other way
      // round, later events would be dropped. On a timeout active stays false, one frame runs and,
      // if that is quiet, the loop waits again.
      if (SDL_WaitEventTimeout(&e, kIdleWaitMs)) active = Dispatch(e) || active;
      // Restart the clock, or the time spent waiting would count as work and Pace would not sleep.
      start = SDL_GetPerformanceCounter();
    }
    while (SDL_PollEvent(&e)) active = Dispatch(e) || active;
    if (beforeFrame) beforeFrame();
    input_.SyncTextInput();
    world_.Frame();
    bool heldBack = input_.AfterFrame();
    // After the frame, so volume or mute changes made during it reach the mixer at once.
    if (audio_) audio_->Refresh();
    bool drew = renderer_->LastFrameDrew();
    if (drew) SDL_RenderPresent(sdlRenderer_);
    bool busy = active || drew || heldBack || world_.HasScheduledWork() || world_.Events().Selected();
    // One busy frame resets the count, and kQuietFrames quiet ones must pass before the next wait.
    quietFrames = busy ? 0 : quietFrames + 1;
    Pace(start);
  }
}

}  // namespace platform::sdl
