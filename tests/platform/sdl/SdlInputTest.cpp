// SDL events in, the engine's input out: events are built as SDL would deliver them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "TestWorld.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/InputField.h"
#include "platform/sdl/SdlInput.h"

using namespace platform;
using platform::sdl::SdlInput;
using testing_support::TestWorld;

namespace {
// Sits on a node and logs the pointer events it gets. The two vectors grow together, so the same
// index in both describes one event.
struct Recorder : Component, PointerDownHandler, PointerUpHandler {
  std::vector<std::string> seen;
  std::vector<Vec2> where;
  // Joins the word and the pointer id with a space: "down" with id -1 gives "down -1", the exact
  // text the tests compare.
  void Note(const char* what, const PointerEvent& e) {
    seen.push_back(std::string(what) + " " + std::to_string(e.pointerId));
    where.push_back(e.position);
  }
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
};

// A window of 540 x 960 points on a display with two pixels per point: the screen is 1080 x 1920.
struct Fixture {
  TestWorld tw;
  SdlInput input{tw.world()};
  Recorder* rec = nullptr;
  Fixture() {
    // Window points first, then drawable pixels: 1080 / 540 is the factor 2 that the expected
    // positions rest on.
    input.SetMetrics({540, 960}, {1080, 1920});
    Node* pad = tw.world().CreateNode("Pad");
    // Anchors from corner to corner with no extra size make the pad cover the whole screen, so a
    // pointer at any tested position lands on it.
    pad->Geo().anchorMin = {0, 0};
    pad->Geo().anchorMax = {1, 1};
    pad->Geo().sizeDelta = {0, 0};
    rec = pad->AddComponent<Recorder>();
    pad->AddComponent<Image>();
  }
  // AfterFrame must follow the world's frame. Tests go through this helper so that no step leaves
  // it out.
  void Frame() {
    tw.world().Frame();
    input.AfterFrame();
  }
};

// Here x and y are window points, as SDL reports a mouse. The default device 0 stands for an
// ordinary mouse; SDL_TOUCH_MOUSEID marks one SDL made from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// Here x and y are fractions of the window from 0 to 1, not points. The touch device is the same
// for each call, so fingers differ only by id.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Fills in both the physical key and the symbol SDL derives from it, as a real event carries both.
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and the copy stops one byte short of the array, so the text ends in a
  // zero even when it is cut.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

SDL_Event Resized(int w, int h) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}
}  // namespace

TEST(SdlInput, MouseButtonsArePointersMinusOneToMinusThreeInDrawablePixels) {
  Fixture f;
  struct Case {
    Uint8 button;
    const char* down;
  };
  // SDL numbers the middle button 2 and the right one 3, while the pointers run left, right,
  // middle; a plain negation of the SDL number would fail here.
  for (Case c : {Case{SDL_BUTTON_LEFT, "down -1"}, Case{SDL_BUTTON_RIGHT, "down -2"}, Case{SDL_BUTTON_MIDDLE, "down -3"}}) {
    f.rec->seen.clear();
    f.rec->where.clear();
    EXPECT_TRUE(f.input.Handle(Button(SDL_MOUSEBUTTONDOWN, c.button, 100, 200)));
    f.Frame();
    // The release is one point further on, so its position must come from its own event: 101 x 2 =
    // 202.
    EXPECT_TRUE(f.input.Handle(Button(SDL_MOUSEBUTTONUP, c.button, 101, 201)));
    f.Frame();
    ASSERT_EQ(f.rec->seen.size(), 2u);
    EXPECT_EQ(f.rec->seen[0], c.down);
    EXPECT_EQ(f.rec->where[0], (Vec2{200, 400}));  // two pixels per point
    EXPECT_EQ(f.rec->where[1], (Vec2{202, 402}));
  }
  // What SDL makes up from a touch is not a second pointer.
  f.rec->seen.clear();
  EXPECT_FALSE(f.input.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)));
  f.Frame();
  EXPECT_TRUE(f.rec->seen.empty());
}

TEST(SdlInput, FingersTakeTheSmallestFreeIdAndReportRawTouches) {
  Fixture f;
  EventSystem& ev = f.tw.world().Events();
  f.input.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  f.input.Handle(Finger(SDL_FINGERDOWN, 4242, 0.75f, 0.1f));
  f.Frame();
  ASSERT_EQ(ev.TouchCount(), 2);
  EXPECT_EQ(ev.GetTouch(0).id, 0);
  EXPECT_EQ(ev.GetTouch(0).phase, TouchPhase::Began);
  // 0.25 x 1080 = 270 and 0.5 x 1920 = 960.
  EXPECT_EQ(ev.GetTouch(0).position, (Vec2{270, 960}));  // normalised to the window
  EXPECT_EQ(ev.GetTouch(1).id, 1);

  f.input.Handle(Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.5f));
  // A move and a release may share one frame; the touch then shows the release.
  f.input.Handle(Finger(SDL_FINGERUP, 9001, 0.3f, 0.5f));
  f.Frame();
  EXPECT_EQ(ev.GetTouch(0).phase, TouchPhase::Ended);
  f.input.Handle(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.5f));  // takes the freed id 0
  f.Frame();
  EXPECT_EQ(f.rec->seen, (std::vector<std::string>{"down 0", "down 1", "up 0", "down 0"}));
  EXPECT_FALSE(f.input.Handle(Finger(SDL_FINGERMOTION, 123, 0.5f, 0.5f)));  // never went down
}

TEST(SdlInput, APressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
  Fixture f;
  EventSystem& ev = f.tw.world().Events();
  f.input.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  f.input.Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  f.input.Handle(Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f));  // a second quick tap, same id 0
  f.input.Handle(Finger(SDL_FINGERUP, 6, 0.5f, 0.5f));
  f.Frame();
  ASSERT_EQ(ev.TouchCount(), 1);
  EXPECT_EQ(ev.GetTouch(0).phase, TouchPhase::Began);
  f.Frame();
  // The first tap's release and the second tap's press both fall in this frame. They share id 0,
  // so the touch list shows the later phase while the recorder gets both events.
  EXPECT_EQ(ev.GetTouch(0).phase, TouchPhase::Began);  // ended, then began again
  f.Frame();
  EXPECT_EQ(ev.GetTouch(0).phase, TouchPhase::Ended);
  f.Frame();
  EXPECT_EQ(ev.TouchCount(), 0);
  EXPECT_EQ(f.rec->seen, (std::vector<std::string>{"down 0", "up 0", "down 0", "up 0"}));
}

TEST(SdlInput, TypingReachesTheSelectedFieldAndEscapeOrBackIsTheBackKey) {
  Fixture f;
  Node* n = f.tw.world().CreateNode("Field");
  auto* field = n->AddComponent<InputField>();
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  field->Select();
  f.input.Handle(Text("book "));
  f.input.Handle(Text("كتاب"));
  // Each backspace takes a whole letter, though an Arabic letter is two bytes in UTF-8: four
  // letters less two leaves كت.
  f.input.Handle(KeyDown(SDL_SCANCODE_BACKSPACE));
  f.input.Handle(KeyDown(SDL_SCANCODE_BACKSPACE, true));  // held down, it goes on deleting
  f.Frame();
  EXPECT_EQ(field->Text(), "book كت");
  f.input.Handle(KeyDown(SDL_SCANCODE_RETURN));
  f.Frame();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, "book كت");

  EventSystem& ev = f.tw.world().Events();
  for (SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    EXPECT_TRUE(f.input.Handle(KeyDown(back)));
    f.Frame();
    EXPECT_TRUE(ev.BackKeyDown()) << back;
    // The back key counts for one frame only, so a second frame without a new event must clear it.
    f.Frame();
    EXPECT_FALSE(ev.BackKeyDown());
    EXPECT_FALSE(f.input.Handle(KeyDown(back, true)));  // a held key is one press
  }
}

TEST(SdlInput, WindowSizeChangesSetTheScreenSizeInPixelsAndQuitRequestsQuit) {
  Fixture f;
  // The two pixels per point set up earlier still apply: 960 x 540 points become 1920 x 1080
  // pixels.
  f.input.Handle(Resized(960, 540));  // turned to landscape
  EXPECT_EQ(f.tw.world().ScreenSize(), (Vec2{1920, 1080}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  f.input.Handle(quit);
  EXPECT_TRUE(f.tw.world().QuitRequested());
}
