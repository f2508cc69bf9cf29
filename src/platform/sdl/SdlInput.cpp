/*
 * Maps each SDL event to calls on the world's EventSystem, scaling mouse and finger positions to
 * drawable pixels on the way. Mouse and finger handlers meet in Pointer(), which sends an event at
 * once or queues it; AfterFrame() replays the queue, so it has to run between one frame and the
 * next batch of events. The two sizes kept by SetMetrics() scale the positions, so they must be
 * current before pointer events arrive.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

#include "platform/EventSystem.h"
#include "platform/World.h"

namespace platform::sdl {

int MousePointerId(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return -1;
    case SDL_BUTTON_RIGHT: return -2;
    case SDL_BUTTON_MIDDLE: return -3;
    default: return 0;
  }
}

void SdlInput::SetMetrics(Vec2 windowSize, Vec2 pixelSize) {
  // A size with a zero or negative side is ignored and the last good one stays, because
  // FromWindow() and HandleWindow() divide by windowSize_.
  if (windowSize.x > 0 && windowSize.y > 0) windowSize_ = windowSize;
  if (pixelSize.x > 0 && pixelSize.y > 0) pixelSize_ = pixelSize;
  world_.SetScreenSize(pixelSize_);
}

Vec2 SdlInput::FromWindow(int x, int y) const {
  // With a 400x800 window on an 800x1600 drawable, a click at (100, 50) becomes (200, 100).
  return {static_cast<float>(x) * pixelSize_.x / windowSize_.x, static_cast<float>(y) * pixelSize_.y / windowSize_.y};
}

Vec2 SdlInput::FromNormalised(float x, float y) const { return {x * pixelSize_.x, y * pixelSize_.y}; }

void SdlInput::Send(const Pending& p) {
  EventSystem& events = world_.Events();
  switch (p.kind) {
    case Kind::Down: events.PointerDown(p.id, p.position); break;
    case Kind::Move: events.PointerMove(p.id, p.position); break;
    case Kind::Up: events.PointerUp(p.id, p.position); break;
  }
}

void SdlInput::Pointer(Kind kind, int id, Vec2 position) {
  Pending p{kind, id, position};
  auto held = [&](int i) { return std::find(heldBack_.begin(), heldBack_.end(), i) != heldBack_.end(); };
  bool pressedNow = std::find(downThisBatch_.begin(), downThisBatch_.end(), id) != downThisBatch_.end();
  // A release in the same batch as its press is queued, and from then on so is everything else
  // from that pointer, which keeps its events in order. Other pointers still go straight through.
  if (held(id) || (kind == Kind::Up && pressedNow)) {
    if (!held(id)) heldBack_.push_back(id);
    deferred_.push_back(p);
    return;
  }
  if (kind == Kind::Down) downThisBatch_.push_back(id);
  Send(p);
}

bool SdlInput::AfterFrame() {
  // Both lists are emptied before the replay, since replayed events go through Pointer() again as
  // a new batch. After down, up, down, up in one batch, the first frame sees the press, the replay
  // sends the release and second press, and the last release waits another frame.
  downThisBatch_.clear();
  heldBack_.clear();
  // The queue is moved out first because Pointer() may append to deferred_ during the loop.
  auto deferred = std::move(deferred_);
  deferred_.clear();
  for (const Pending& p : deferred) Pointer(p.kind, p.id, p.position);
  return !deferred.empty();
}

bool SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& b, bool down) {
  if (b.which == SDL_TOUCH_MOUSEID) return false;
  int id = MousePointerId(b.button);
  if (id == 0) return false;
  Pointer(down ? Kind::Down : Kind::Up, id, FromWindow(b.x, b.y));
  return true;
}

bool SdlInput::HandleMouseMotion(const SDL_MouseMotionEvent& m) {
  if (m.which == SDL_TOUCH_MOUSEID) return false;
  Vec2 p = FromWindow(m.x, m.y);
  Pointer(Kind::Move, -1, p);
  if (m.state & SDL_BUTTON_RMASK) Pointer(Kind::Move, -2, p);
  if (m.state & SDL_BUTTON_MMASK) Pointer(Kind::Move, -3, p);
  return true;
}

int SdlInput::FingerId(SDL_FingerID sdl, bool create) {
  for (const Finger& f : fingers_)
    if (f.sdl == sdl) return f.id;
  // -1 is also the left mouse button's pointer id, so a caller must test for it before passing the
  // result on.
  if (!create) return -1;
  // With 0 and 1 down, lifting 0 gives the next finger 0 again.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({sdl, id});
  return id;
}

void SdlInput::ReleaseFinger(SDL_FingerID sdl) {
  std::erase_if(fingers_, [sdl](const Finger& f) { return f.sdl == sdl; });
}

bool SdlInput::HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
  if (f.touchId == SDL_MOUSE_TOUCHID) return false;
  Vec2 p = FromNormalised(f.x, f.y);
  if (type == SDL_FINGERDOWN) {
    if (FingerId(f.fingerId, false) >= 0) return false;  // already down
    Pointer(Kind::Down, FingerId(f.fingerId, true), p);
    return true;
  }
  int id = FingerId(f.fingerId, false);
  if (id < 0) return false;
  if (type == SDL_FINGERMOTION) {
    Pointer(Kind::Move, id, p);
  } else {
    Pointer(Kind::Up, id, p);
    // The id is free at once even if its release was queued; a new finger that reuses it is queued
    // behind that release.
    ReleaseFinger(f.fingerId);
  }
  return true;
}

bool SdlInput::HandleKey(const SDL_KeyboardEvent& k) {
  EventSystem& events = world_.Events();
  SDL_Scancode code = k.keysym.scancode;
  if (code == SDL_SCANCODE_BACKSPACE) {  // held down, it keeps deleting
    events.KeyPress(Key::Backspace);
    return true;
  }
  if (k.repeat) return false;
  switch (code) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: events.KeyPress(Key::Enter); return true;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: events.BackKey(); return true;
    default: break;
  }
  if (k.keysym.sym == SDLK_AC_BACK) {  // some devices send only the key code
    events.BackKey();
    return true;
  }
  return false;
}

bool SdlInput::HandleWindow(const SDL_WindowEvent& w) {
  if (w.event != SDL_WINDOWEVENT_SIZE_CHANGED && w.event != SDL_WINDOWEVENT_RESIZED) {
    // Exposure and focus changes only need a redraw.
    return w.event == SDL_WINDOWEVENT_EXPOSED || w.event == SDL_WINDOWEVENT_RESTORED ||
           w.event == SDL_WINDOWEVENT_SHOWN;
  }
  Vec2 window{static_cast<float>(w.data1), static_cast<float>(w.data2)};
  // The fallback keeps the old pixel ratio, so it must be worked out before SetMetrics() replaces
  // the sizes: at 2 pixels per point, a width of 600 gives 1200.
  Vec2 pixels{window.x * pixelSize_.x / windowSize_.x, window.y * pixelSize_.y / windowSize_.y};
  int pw = 0, ph = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &pw, &ph) == 0 && pw > 0 && ph > 0)
    pixels = {static_cast<float>(pw), static_cast<float>(ph)};
  SetMetrics(window, pixels);
  return true;
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: return HandleMouseButton(e.button, true);
    case SDL_MOUSEBUTTONUP: return HandleMouseButton(e.button, false);
    case SDL_MOUSEMOTION: return HandleMouseMotion(e.motion);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return HandleFinger(e.tfinger, e.type);
    case SDL_TEXTINPUT: world_.Events().TextInput(e.text.text); return true;
    case SDL_KEYDOWN: return HandleKey(e.key);
    case SDL_WINDOWEVENT: return HandleWindow(e.window);
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: return true;
    case SDL_QUIT:
    case SDL_APP_TERMINATING: world_.RequestQuit(); return true;
    default: return false;
  }
}

void SdlInput::SyncTextInput() {
  bool want = world_.Events().Selected() != nullptr;
  // The first call goes through whatever the selection is, as SDL's own state is not yet known;
  // later calls act only on a change.
  if (textInputKnown_ && want == textInputOn_) return;
  textInputKnown_ = true;
  textInputOn_ = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace platform::sdl
