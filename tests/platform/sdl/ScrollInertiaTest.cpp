// Drag scrolling as a finger feels it: the glide after a flick, the rubber band past the ends
// and the spring back. Frames are fixed 1/60 s steps.
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "platform/EventSystem.h"
#include "platform/ScrollView.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// A 400 x 400 viewport at the screen's top-left over a content 2000 high: range 1600.
const char* kScene = R"({ "nodes": [ { "name": "Scroll",
  "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [400, 400] },
  "components": [ { "type": "ScrollView", "content": "Scroll/Viewport/Content", "viewport": "Scroll/Viewport",
                    "verticalScrollbar": "Scroll/Bar" } ],
  "children": [
    { "name": "Viewport", "rect": { "fill": true }, "components": [ { "type": "Image" } ],
      "children": [ { "name": "Content",
        "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 2000] } } ] },
    { "name": "Bar", "rect": { "anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5], "size": [16, 0] },
      "components": [ { "type": "ScrollBar" } ] } ] } ] })";

struct Fixture {
  TestWorld tw;
  ScrollView* view = nullptr;
  ScrollBar* bar = nullptr;
  Fixture() {
    EXPECT_TRUE(tw.OpenScene("Scroll", kScene));
    tw.world().Frame();
    view = tw.Find("Scroll")->GetComponent<ScrollView>();
    bar = tw.Find("Scroll/Bar")->GetComponent<ScrollBar>();
  }
  float Offset() { return -tw.Find("Scroll/Viewport/Content")->TopLeftInParent().y; }
  // Presses at y, moves by `step` pixels a frame for `frames` frames, rests, releases.
  void Drag(float y, float step, int frames, int restFrames = 0) {
    EventSystem& ev = tw.world().Events();
    ev.PointerDown(0, {200, y});
    tw.world().Frame();
    for (int i = 1; i <= frames; ++i) {
      ev.PointerMove(0, {200, y + step * i});
      tw.world().Frame();
    }
    tw.world().RunFrames(restFrames);
    ev.PointerUp(0, {200, y + step * frames});
    tw.world().Frame();
  }
  // Runs frames until the view stops (at most `limit`); returns how many it took.
  int Settle(int limit = 600) {
    int n = 0;
    while (view->IsMoving() && n < limit) {
      tw.world().Frame();
      ++n;
    }
    return n;
  }
};
}  // namespace

TEST(ScrollInertia, AFlickGlidesOnSlowingDownAndStops) {
  Fixture f;
  f.Drag(350, -30, 6);  // finger up the screen: 180 px at 1800 px/s
  float released = f.Offset();
  EXPECT_GT(released, 150);
  EXPECT_TRUE(f.view->IsMoving());
  f.tw.world().Frame();
  float step1 = f.Offset() - released;
  f.tw.world().RunFrames(20);
  float before = f.Offset();
  f.tw.world().Frame();
  float step2 = f.Offset() - before;
  EXPECT_GT(step1, 0);
  EXPECT_GT(step2, 0);
  EXPECT_LT(step2, step1);  // it slows down
  EXPECT_LT(f.Settle(), 600);
  float rest = f.Offset();
  EXPECT_GT(rest, released + 200);
  EXPECT_LE(rest, 1600);
  f.tw.world().RunFrames(5);
  EXPECT_EQ(f.Offset(), rest);
  EXPECT_NEAR(f.bar->Value(), 1 - rest / 1600, 1e-4);  // 1 is still the top
  EXPECT_FLOAT_EQ(f.bar->Size(), 0.2f);
}

TEST(ScrollInertia, AFingerThatRestsBeforeLiftingLeavesNoGlideAndGlideCanBeTurnedOff) {
  {
    Fixture f;
    f.Drag(350, -30, 6, 30);  // half a second still before lifting
    float released = f.Offset();
    f.tw.world().RunFrames(30);
    EXPECT_NEAR(f.Offset(), released, 1.0f);
  }
  {
    Fixture f;
    f.view->inertia = false;
    f.Drag(350, -30, 6);
    float released = f.Offset();
    f.tw.world().RunFrames(30);
    EXPECT_EQ(f.Offset(), released);
  }
}

TEST(ScrollInertia, PullingPastTheTopStretchesLessThanTheFingerAndSpringsBack) {
  Fixture f;
  EventSystem& ev = f.tw.world().Events();
  ev.PointerDown(0, {200, 50});
  f.tw.world().Frame();
  for (int i = 1; i <= 10; ++i) {
    ev.PointerMove(0, {200, 50.0f + 30 * i});  // 300 px down, at the top already
    f.tw.world().Frame();
  }
  float stretched = -f.Offset();
  EXPECT_GT(stretched, 50);
  EXPECT_LT(stretched, 300);            // the rubber band resists
  EXPECT_FLOAT_EQ(f.bar->Value(), 1);  // the bar stays in its range
  ev.PointerUp(0, {200, 350});
  f.tw.world().Frame();
  int frames = f.Settle();
  EXPECT_LT(frames, 90);  // back within one and a half seconds
  EXPECT_EQ(f.Offset(), 0);
}

TEST(ScrollInertia, AFlickPastTheEndOvershootsALittleAndComesBackToTheEnd) {
  Fixture f;
  f.view->SetVerticalNormalizedPosition(0.1f);  // 160 px from the end
  f.Drag(390, -60, 6);  // 3600 px/s towards the end
  float furthest = 0;
  for (int i = 0; i < 300 && f.view->IsMoving(); ++i) {
    f.tw.world().Frame();
    furthest = std::max(furthest, f.Offset());
  }
  EXPECT_GT(furthest, 1600);
  EXPECT_LT(furthest, 1600 + 400);  // never more than the viewport
  EXPECT_FALSE(f.view->IsMoving());
  EXPECT_EQ(f.Offset(), 1600);
  EXPECT_FLOAT_EQ(f.view->NormalizedPosition().y, 0);
}

TEST(ScrollInertia, SettingThePositionStopsAGlideAndAFingerCatchesIt) {
  Fixture f;
  f.Drag(350, -30, 6);
  ASSERT_TRUE(f.view->IsMoving());
  f.view->SetVerticalNormalizedPosition(1);
  EXPECT_FALSE(f.view->IsMoving());
  f.tw.world().RunFrames(10);
  EXPECT_EQ(f.Offset(), 0);

  f.Drag(350, -30, 6);
  f.tw.world().RunFrames(3);
  EventSystem& ev = f.tw.world().Events();
  ev.PointerDown(0, {200, 200});
  ev.PointerMove(0, {200, 200 + kDragThreshold + 1});  // the finger lands and holds
  f.tw.world().Frame();
  EXPECT_FALSE(f.view->IsMoving());
}
