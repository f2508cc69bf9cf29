#pragma once
// Turns SDL events into the engine's raw input (EventSystem) and screen size.
//
// - Mouse buttons are pointers -1 (left), -2 (right), -3 (middle); moving the mouse moves
//   pointer -1 even with no button down (hover), and -2/-3 while they are held.
// - Fingers are pointers 0, 1, 2, ...: each new finger takes the smallest id that no finger
//   down now holds. SDL reports finger positions normalised to the window.
// - Positions are in the screen's pixels, which are the drawable's pixels: on a high-DPI
//   display the window's size in points is smaller, so window coordinates are scaled.
// - Mouse events that SDL makes up from touches (and touches made up from the mouse) are
//   dropped, so a finger is never seen twice.
// - A pointer that goes down and up between two frames has its release held back to the next
//   frame, so that the frame sees the press (raw touches report Began, then Ended).
// - Text typed (SDL_TEXTINPUT: UTF-8, any script, the phone's keyboard too) goes to the
//   selected field; Backspace and Return/Enter are keys; Escape and the device's back button
//   (AC_BACK) are the back key. SyncTextInput() shows the phone keyboard while a field is
//   selected.
// - Window size changes (turning the phone too) set the world's screen size.
#include <SDL.h>

#include <vector>

#include "platform/Math.h"

namespace platform {
class World;
}

namespace platform::sdl {

class SdlInput {
 public:
  explicit SdlInput(World& world) : world_(world) {}

  // The window's size in points and its drawable size in pixels; sets the world's screen size.
  void SetMetrics(Vec2 windowSize, Vec2 pixelSize);
  // With a renderer, size changes read its output size (the drawable) instead of scaling.
  void SetRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }

  // Translates one event. True when it was something the app reacts to (it wakes the loop).
  bool Handle(const SDL_Event& e);
  // Call once after every frame: queues what was held back for the next frame (true if any).
  bool AfterFrame();
  // Starts SDL's text input (the phone's keyboard) while a text target is selected, else stops it.
  void SyncTextInput();

  Vec2 PixelSize() const { return pixelSize_; }

 private:
  enum class Kind { Down, Move, Up };
  struct Pending {
    Kind kind;
    int id;
    Vec2 position;
  };
  struct Finger {
    SDL_FingerID sdl;
    int id;
  };

  Vec2 FromWindow(int x, int y) const;
  Vec2 FromNormalised(float x, float y) const;
  void Pointer(Kind kind, int id, Vec2 position);
  void Send(const Pending& p);
  bool HandleMouseButton(const SDL_MouseButtonEvent& b, bool down);
  bool HandleMouseMotion(const SDL_MouseMotionEvent& m);
  bool HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type);
  bool HandleKey(const SDL_KeyboardEvent& k);
  bool HandleWindow(const SDL_WindowEvent& w);
  int FingerId(SDL_FingerID sdl, bool create);
  void ReleaseFinger(SDL_FingerID sdl);

  World& world_;
  SDL_Renderer* renderer_ = nullptr;
  Vec2 windowSize_{1, 1};
  Vec2 pixelSize_{1, 1};
  std::vector<Finger> fingers_;
  std::vector<int> downThisBatch_;  // pointers pressed since the last frame
  std::vector<int> heldBack_;       // pointers whose later events wait for the next frame
  std::vector<Pending> deferred_;
  bool textInputOn_ = false;
  bool textInputKnown_ = false;
};

// Mouse button (SDL_BUTTON_*) to pointer id: -1 left, -2 right, -3 middle; 0 for others.
int MousePointerId(Uint8 button);

}  // namespace platform::sdl
