/*
 * Four components that fit a screen to its surroundings are tested here: one rounds a content's
 * height to a permitted scroll bar size, one moves the camera with the scroll position, one copies
 * a guide's height to a scroll view, and one picks the render mode from a tag. Several act in
 * stages, first when they are created and again when the first frame starts them, so the place of
 * each Frame call is part of what is tested. Sizes are set by hand before the component is added.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "navigation/AdjustContentHeight.h"
#include "navigation/CameraMovementController.h"
#include "navigation/RenderModeController.h"
#include "navigation/UIAdjustment.h"
#include "platform/Camera.h"
#include "platform/ScrollView.h"
#include "platform/UIScaler.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// A viewport 900 high, a content of `contentHeight`, a bar whose size is set by hand.
struct Fitting {
  TestWorld tw;
  Node* viewport = tw.world().CreateNode("Viewport");
  Node* content = tw.world().CreateNode("Content", viewport);
  Node* barNode = tw.world().CreateNode("Bar");
  ScrollBar* bar = barNode->AddComponent<ScrollBar>();
  AdjustContentHeight* fitting = nullptr;
  explicit Fitting(float barSize, bool withBar = true) {
    viewport->Geo().sizeDelta = {1000, 900};
    // A bar's size is the visible share of the content, so 0.5 goes with a content of 1800 in a
    // viewport of 900. Bar and content are set to agree, as no scroll view is there to do it.
    content->Geo().sizeDelta = {1000, 900 / barSize};
    bar->SetSize(barSize);
    fitting = tw.Add<AdjustContentHeight>(tw.world().CreateNode("Fit"), [&](AdjustContentHeight& a) {
      a.content = content->Handle();
      a.viewport = viewport->Handle();
      // Left out, the reference stays empty, which is the case of a fitting without its bar.
      if (withBar) a.verticalScrollbar = Ref<ScrollBar>(bar);
    });
  }
};
}  // namespace

TEST(ScreenFitting, TheContentFitsTheNearestLowerAllowedBarSize) {
  struct Case {
    float bar, chosen;
  } cases[] = {{0.35f, 0.3f}, {1.0f, 0.9f}, {0.3f, 0.3f}, {0.9f, 0.9f}, {0.1f, 0.1f}, {0.99f, 0.9f}};
  for (const Case& c : cases) {
    Fitting f(c.bar);
    f.fitting->AdjustContentHeightToNearestAllowedSize();
    EXPECT_FLOAT_EQ(f.fitting->TargetScrollbarSize(), c.chosen) << c.bar;
    EXPECT_NEAR(f.content->Height(), 900 / c.chosen, 0.05) << c.bar;
    EXPECT_FLOAT_EQ(f.content->Width(), 1000);
  }
  Fitting f(0.5f);
  // Nothing permitted lies below 0.1, so smaller and even negative sizes give 0.1.
  EXPECT_FLOAT_EQ(f.fitting->FindNearestLowerAllowedSize(0.05f), 0.1f);
  EXPECT_FLOAT_EQ(f.fitting->FindNearestLowerAllowedSize(-1), 0.1f);
  EXPECT_FLOAT_EQ(f.fitting->FindNearestLowerAllowedSize(0.8f), 0.8f);
}

// Below 0.1 the content is more than ten viewports high: 0.1 is chosen, but the content keeps
// its height rather than cutting its last rows off.
TEST(ScreenFitting, ABarBelowATenthChoosesATenthWithoutShrinkingTheContent) {
  // The content is 900 / 0.05 = 18000 high, whereas the chosen 0.1 would call for just 9000.
  Fitting f(0.05f);
  f.fitting->AdjustContentHeightToNearestAllowedSize();
  EXPECT_FLOAT_EQ(f.fitting->TargetScrollbarSize(), 0.1f);
  EXPECT_FLOAT_EQ(f.content->Height(), 900 / 0.05f);
}

TEST(ScreenFitting, WithoutItsBarTheFittingChangesNothing) {
  Fitting f(0.35f, false);
  f.fitting->AdjustContentHeightToNearestAllowedSize();
  // The target is still 1.0 and the height unchanged, so the call returned before choosing a size.
  EXPECT_FLOAT_EQ(f.fitting->TargetScrollbarSize(), 1.0f);
  EXPECT_FLOAT_EQ(f.content->Height(), 900 / 0.35f);
}

TEST(ScreenFitting, TheCameraFollowsTheScrollPositionWithinItsRange) {
  TestWorld tw;
  Camera& cam = tw.world().MainCamera();
  // Switched off first, so that the change made when the controller starts can be seen.
  cam.orthographic = false;
  cam.position = {5, 0, -10};
  auto* mover = tw.Add<CameraMovementController>(tw.world().CreateNode("Mover"), [](CameraMovementController& c) {
    c.cameraMoveRange = -36.3f;
  });
  EXPECT_FLOAT_EQ(mover->cameraMoveRange, -36.3f);
  tw.world().Frame();
  EXPECT_TRUE(cam.orthographic);
  struct Case {
    // The camera's y is range * (1 - scroll), so -36.3 at 0.25 gives -27.225: the top is 0 and the
    // bottom is the full range. Scroll values outside 0 to 1 count as the nearest end. The result
    // stops at -100, and it is the result that is limited, not the range: -150 at 0.5 still gives
    // -75.
    float range, y, expected;
  } cases[] = {{-36.3f, 0.25f, -27.225f}, {-36.3f, 1, 0}, {-36.3f, 0, -36.3f}, {-36.3f, -2, -36.3f},
               {-36.3f, 3, 0}, {-150, 0, -100}, {-150, 0.5f, -75}};
  for (const Case& c : cases) {
    mover->cameraMoveRange = c.range;
    mover->OnScrollValueChanged({0.7f, c.y});
    EXPECT_FLOAT_EQ(cam.position.y, c.expected) << c.range << " " << c.y;
    EXPECT_FLOAT_EQ(cam.position.x, 5);
    EXPECT_FLOAT_EQ(cam.position.z, -10);
  }
  // Removing the controller puts the camera back to perspective.
  mover->GetNode().Remove();
  tw.world().Frame();
  EXPECT_FALSE(cam.orthographic);
  EXPECT_FLOAT_EQ(CameraMovementController{}.cameraMoveRange, -0.05f);
}

TEST(ScreenFitting, TheScrollViewTakesTheGuidesHeight) {
  for (bool otherResolution : {false, true}) {
    TestWorld tw;
    Node* guide = tw.world().CreateNode("Guide");
    guide->Geo().sizeDelta = {1080, 1500};
    Node* view = tw.world().CreateNode("Scroll");
    view->Geo().sizeDelta = {1080, 700};
    Node* content = tw.world().CreateNode("Content", view);
    content->Geo().sizeDelta = {1080, 333};
    tw.Add<ScrollView>(view, [&](ScrollView& s) { s.content = content->Handle(); });
    tw.Add<UIAdjustment>(tw.world().CreateNode("Adjust"), [&](UIAdjustment& a) {
      a.rectToAdjust = view->Handle();
      a.guideHeight = guide->Handle();
      a.isAdjustingForDifferentResolution = otherResolution;
    });
    // Creating the component already sets the content to 40 in the ordinary case, while the view
    // keeps its 700 until the first frame. With the other resolution the content is left at 333
    // and the view ends at 1300 instead of the guide's 1500.
    EXPECT_FLOAT_EQ(content->Height(), otherResolution ? 333 : 40) << otherResolution;  // when created
    EXPECT_FLOAT_EQ(view->Height(), 700);
    tw.world().Frame();
    EXPECT_FLOAT_EQ(view->Height(), otherResolution ? 1300 : 1500) << otherResolution;  // when started
    EXPECT_FLOAT_EQ(view->Width(), 1080);
  }
  TestWorld tw;  // isDebug switches it all off
  Node* view = tw.world().CreateNode("Scroll");
  view->Geo().sizeDelta = {1080, 700};
  Node* guide = tw.world().CreateNode("Guide");
  tw.Add<UIAdjustment>(tw.world().CreateNode("Adjust"), [&](UIAdjustment& a) {
    a.rectToAdjust = view->Handle();
    a.guideHeight = guide->Handle();
    // With this set, the view still has its own height after the component has started.
    a.isDebug = true;
  });
  tw.world().Frame();
  EXPECT_FLOAT_EQ(view->Height(), 700);
}

TEST(ScreenFitting, OnlyTheCameraCanvasTagDrawsThroughTheCamera) {
  // The tag is compared exactly: a lower-case first letter is already a different tag, and so is
  // an empty one.
  for (const char* tag : {"ScreenSpaceCameraCanvas", "screenSpaceCameraCanvas", ""}) {
    TestWorld tw;
    Node* canvas = tw.world().CreateNode("Canvas");
    canvas->SetTag(tag);
    // The scaler goes on the same node before the controller, and the controller's effect is read
    // from it without a frame in between.
    auto* scaler = canvas->AddComponent<UIScaler>();
    tw.Add<RenderModeController>(canvas, [](RenderModeController&) {});
    EXPECT_EQ(scaler->renderMode == RenderMode::ThroughCamera, std::string(tag) == "ScreenSpaceCameraCanvas") << tag;
  }
}
