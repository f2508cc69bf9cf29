/*
 * Scene navigation is tested with real scene texts: a base scene carries the navigator, its close
 * panel and the click sound, and further scenes are stacked on top. The back key and the screen
 * buttons take different paths. The key is silent and stops at two scenes, where it shows the
 * panel, while a button call plays the click and unloads regardless. Loading and unloading take
 * effect with a frame, so names are compared after one. The last two tests follow the canvas's
 * reference resolution as the screen turns.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "navigation/SceneController.h"
#include "navigation/SceneControllerMethodToBeHooked.h"
#include "platform/Audio.h"
#include "platform/EventSystem.h"
#include "platform/SceneManager.h"
#include "platform/UIScaler.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// The base scene: the navigator with its close panel, a sound manager with the click sound,
// and a canvas whose reference resolution follows the screen.
const char* kBase = R"({ "nodes": [
  { "name": "Overlay", "components": [
      { "type": "UIScaler", "referenceResolution": [1080, 1920] },
      { "type": "SceneControllerMethodToBeHooked", "canvasScaler": "Overlay" },
      { "type": "SceneController", "closePanelObj": "Overlay/ClosePanel" },
      { "type": "SoundManager", "effectsSource": "Overlay/Effects", "UIClickSFX": "sfx/click" } ],
    "children": [
      { "name": "Effects", "components": [ { "type": "SoundChannel" } ] },
      { "name": "ClosePanel", "active": false } ] } ] })";
// A scene with one bare node is enough, since these tests only count and name the scenes above the
// base.
const char* kScreen = R"({ "nodes": [ { "name": "Screen" } ] })";

struct Fixture {
  TestWorld tw;
  // The count includes the base scene, so 3 opens Base, S1 and S2. The click file is written
  // before the base scene that names it is opened. Sounds recorded during the setup are cleared,
  // so that a test's log holds only its own.
  Fixture(int scenes) {
    tw.WriteFile("sfx/click.wav", TestWorld::WavBytes(0.05));
    EXPECT_TRUE(tw.OpenScene("Base", kBase));
    for (int i = 1; i < scenes; ++i) EXPECT_TRUE(tw.OpenScene("S" + std::to_string(i), kScreen, true));
    tw.world().Frame();
    Clear();
  }
  SceneManager& Scenes() { return tw.world().Scenes(); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i < Scenes().Count(); ++i) out.push_back(Scenes().NameAt(i));
    return out;
  }
  bool PanelShown() { return tw.Find("Overlay/ClosePanel")->ActiveSelf(); }
  // The frame belongs to the press: the key only starts an unload, and the names change once the
  // frame has run.
  void Back() {
    tw.world().Events().BackKey();
    tw.world().Frame();
  }
  void Clear() { tw.world().GetAudio().Recording()->Clear(); }
};
}  // namespace

TEST(SceneController, BackKeyShowsTheClosePanelAtTwoScenesAndUnloadsSilentlyAbove) {
  struct Case {
    int scenes;
    std::vector<std::string> after;
    bool panel;
  };
  // With one or two scenes the list stays and the panel appears. With three, the topmost scene S2
  // goes and the panel stays hidden.
  for (const Case& c : {Case{1, {"Base"}, true}, Case{2, {"Base", "S1"}, true}, Case{3, {"Base", "S1"}, false}}) {
    Fixture f(c.scenes);
    f.Back();
    f.tw.world().Frame();
    EXPECT_EQ(f.Names(), c.after) << c.scenes;
    EXPECT_EQ(f.PanelShown(), c.panel) << c.scenes;
    EXPECT_TRUE(f.tw.SoundLog().empty()) << c.scenes;  // the back key makes no sound
  }
}

TEST(SceneController, ThreeBackPressesOnFourScenesUnloadTwoThenOfferTheClosePanel) {
  Fixture f(4);
  f.Back();
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Base", "S1", "S2"}));
  f.Back();
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Base", "S1"}));
  // This press brought the count down to two but did not show the panel; that takes another press,
  // made with two scenes already there.
  EXPECT_FALSE(f.PanelShown());
  f.Back();
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Base", "S1"}));
  EXPECT_TRUE(f.PanelShown());
  f.tw.world().RunFrames(3);
  EXPECT_TRUE(f.PanelShown());  // the navigator never hides it itself
}

TEST(SceneController, GoBackScenePlaysTheClickBeforeTheUnloadingStarts) {
  Fixture f(2);  // two scenes: the back key would not unload, GoBackScene does
  std::vector<std::string> seenAtClick;
  // The sink runs while the sound is being played, so it captures the scene list at that very
  // moment. S1 still being in it shows that the click comes before the unload.
  f.tw.world().GetAudio().Recording()->sink = [&](const SoundEvent& e) {
    seenAtClick = f.Names();
    EXPECT_EQ(e.clip, "click");
  };
  // As a screen's back button calls it: through the per-screen component.
  f.tw.Find("Overlay")->GetComponent<SceneControllerMethodToBeHooked>()->GoBackScene();
  EXPECT_EQ(seenAtClick, (std::vector<std::string>{"Base", "S1"}));
  EXPECT_EQ(f.tw.SoundLog(), (std::vector<std::string>{"play Effects click"}));
  f.tw.world().Frame();
  // Only the base is left, and the close panel stays hidden, since this path does not ask how many
  // scenes there are.
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Base"}));
  EXPECT_FALSE(f.PanelShown());
}

TEST(SceneController, LoadsAloneOrOnTopAndOneNavigatorLivesAcrossScenes) {
  Fixture f(1);
  SceneController* nav = SceneController::Instance();
  ASSERT_NE(nav, nullptr);
  f.tw.world().Scenes().Load("S1", true);  // fails: no such design yet
  f.tw.world().Frame();
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Base"}));
  EXPECT_FALSE(f.tw.ErrorLines().empty());

  // The designs are only written to disk here, not opened, so that the loading is done by the
  // navigator.
  f.tw.WriteFile("scenes/Menu.json", kScreen);
  f.tw.WriteFile("scenes/Page.json", kScreen);
  f.tw.Find("Overlay")->GetComponent<SceneControllerMethodToBeHooked>()->LoadNewSceneAdditively("Menu");
  f.tw.world().Frame();
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Base", "Menu"}));
  // This unloads the base scene that the navigator came from, yet the pointer taken earlier stays
  // valid because the navigator outlives its scene.
  nav->LoadNewScene("Page");  // in place of every loaded scene
  f.tw.world().Frame();
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Page"}));
  EXPECT_EQ(SceneController::Instance(), nav);  // kept across the change
  nav->UnLoadNewScene("Page");
  f.tw.world().Frame();
  // The last scene can be unloaded too, which leaves none loaded while the navigator lives on.
  EXPECT_EQ(f.Scenes().Count(), 0);

  // The base scene loaded again brings a second navigator, which removes itself at once.
  EXPECT_TRUE(f.tw.OpenScene("Base", kBase));
  f.tw.world().Frame();
  EXPECT_EQ(SceneController::Instance(), nav);
  // Closing only records a request to quit, so the test can go on and read it.
  nav->CloseApp();
  EXPECT_TRUE(f.tw.world().QuitRequested());
}

TEST(SceneControllerMethodToBeHooked, ReferenceResolutionFollowsTheScreensOrientation) {
  Fixture f(1);
  UIScaler* scaler = f.tw.Find("Overlay")->GetComponent<UIScaler>();
  struct Case {
    Vec2 screen;
    Vec2 reference;
  };
  // The reference takes one of two values, whatever the real size: 1440 by 3120 is upright and
  // gives 1080 by 1920. A square screen counts as lying on its side and gives 1920 by 1080.
  for (Case c : {Case{{1920, 1080}, {1920, 1080}}, Case{{720, 1280}, {1080, 1920}}, Case{{1000, 1000}, {1920, 1080}},
                 Case{{1440, 3120}, {1080, 1920}}}) {
    f.tw.world().SetScreenSize(c.screen);
    f.tw.world().RunFrames(2);
    EXPECT_EQ(scaler->referenceResolution, c.reference) << c.screen.x << "x" << c.screen.y;
  }
}

TEST(SceneControllerMethodToBeHooked, AScreenWithoutAScalerKeepsItsReferenceResolution) {
  Fixture f(1);
  // The hook has no canvasScaler set, although a scaler sits on the same node. It must not pick
  // that one up by itself.
  const char* kLoose = R"({ "nodes": [ { "name": "Loose", "components": [
      { "type": "UIScaler", "referenceResolution": [1080, 1920] },
      { "type": "SceneControllerMethodToBeHooked" } ] } ] })";
  EXPECT_TRUE(f.tw.OpenScene("Loose", kLoose, true));
  f.tw.world().Frame();
  f.tw.world().SetScreenSize({1920, 1080});
  f.tw.world().RunFrames(2);
  EXPECT_EQ(f.tw.Find("Loose")->GetComponent<UIScaler>()->referenceResolution, (Vec2{1080, 1920}));
  // The overlay in the same world does follow the change, so the screen really turned and the
  // loose scaler was left alone.
  EXPECT_EQ(f.tw.Find("Overlay")->GetComponent<UIScaler>()->referenceResolution, (Vec2{1920, 1080}));
}
