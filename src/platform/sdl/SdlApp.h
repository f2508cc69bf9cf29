#pragma once
// The app on a device: a resizable window (high-DPI aware), its renderer (hardware with vsync
// when the driver has one, else software), the audio output and the frame loop.
//
// The loop runs at most 60 frames a second: vsync paces the frames it presents, and a frame
// that presents nothing sleeps out the rest of its 1/60 s. It goes idle, waiting for an event
// (SDL_WaitEventTimeout) instead of ticking, after kQuietFrames frames in a row that were
// quiet: no input, nothing drawn (the renderer skips frames whose pixels would not change,
// so every animation, glide or blink counts as drawing), no routine or delayed call waiting,
// no text field being edited (its caret blinks) and no held-back input. An idle wait still
// runs a frame every kIdleWaitMs, and Wake() ends it from any thread.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/FontSet.h"
#include "platform/sdl/SdlInput.h"

namespace platform {
class World;
}

namespace platform::sdl {

class SdlRenderer;
class SdlAudioBackend;

struct SdlAppOptions {
  int width = 540;  // window size in points: portrait phone proportions
  int height = 960;
  std::string title = "Word Garden";
};

class SdlApp {
 public:
  static constexpr int kQuietFrames = 3;
  static constexpr int kIdleWaitMs = 500;
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // True when SDL's video has a real display to open windows on (not the dummy or offscreen
  // driver, at least one display). It leaves the video subsystem initialised when true.
  static bool DisplayAvailable();

  explicit SdlApp(World& world);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window, the renderer and the sound output (sound that cannot open is logged and
  // the app goes on silent). False and `error` (SDL's text) when there is no window.
  bool Open(const SdlAppOptions& options, std::shared_ptr<FontSet> fonts, std::string& error);
  // Runs frames until the world asks to quit (the window's close button asks too).
  void Run();
  // Ends an idle wait; safe from any thread.
  void Wake();

  // Called on the main thread before every frame (a test driver's commands run here).
  std::function<void()> beforeFrame;

  SDL_Window* Window() const { return window_; }
  long long IdleWaits() const { return idleWaits_; }

 private:
  bool Dispatch(const SDL_Event& e);
  void OpenAudio();
  void Pace(std::uint64_t frameStart) const;

  World& world_;
  SdlInput input_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  SdlAudioBackend* audio_ = nullptr;  // owned by the world's audio service
  Uint32 wakeEvent_ = 0;
  long long idleWaits_ = 0;
};

}  // namespace platform::sdl
