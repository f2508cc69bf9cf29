/*
 * Checks how the sound manager ties its sliders, toggles, mixer levels, mute flags and icons
 * together. The controls are changed as a screen would change them, and the tests then read the
 * mixer parameter, the channel and the icon that should have followed. Effects are judged by the
 * recorded play and stop events, not by audible output, and time moves only when a test runs the
 * world.
 */
#include <gtest/gtest.h>

#include "SoundPanel.h"
#include "TestWorld.h"
#include "platform/Audio.h"
#include "platform/SceneManager.h"
#include "sound/SoundManager.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// The manager is not owned here: the pointer comes from the static instance once the scene is
// open. A failed load is only recorded by the EXPECT, and the constructor still goes on to fetch
// the instance.
struct Fixture {
  TestWorld tw;
  SoundManager* sm = nullptr;
  Fixture() {
    EXPECT_TRUE(testing_support::OpenSoundPanel(tw));
    sm = SoundManager::Instance();
  }
  float Db(const char* p) {
    // Starts at 99, a level no test expects, so a lookup that leaves it untouched cannot pass for
    // a real reading.
    float v = 99;
    EXPECT_TRUE(sm->audioMixer->GetFloat(p, v));
    return v;
  }
};
}  // namespace

TEST(SoundManager, StartsAtItsDefaults) {
  Fixture f;
  ASSERT_NE(f.sm, nullptr);
  EXPECT_FLOAT_EQ(f.sm->pronunciationVolumeSlider->Value(), 0.33f);
  // The start level follows from the slider: 30 * 0.33 - 10 = -0.1 dB. For effects it is 10 * 0.5
  // - 10 = -5 dB.
  EXPECT_FLOAT_EQ(f.Db("PronunciationVolume"), -0.1f);
  EXPECT_FLOAT_EQ(f.sm->effectVolumeSlider->Value(), 0.5f);
  EXPECT_FLOAT_EQ(f.Db("EffectVolume"), -5.0f);
  EXPECT_FALSE(f.sm->pronunciationToggle->IsOn());
  EXPECT_FALSE(f.sm->effectToggle->IsOn());
  EXPECT_FALSE(f.sm->pronunciationSource->mute);
  EXPECT_FALSE(f.sm->effectsSource->mute);
}

TEST(SoundManager, SlidersMapToDecibelsAndMuteAtTheirLowestPoint) {
  struct Case {
    bool pronunciation;
    float value;
    float db;
    bool muted;
  };
  // The expected levels lie on two straight lines from -10 dB: pronunciation rises to 20 dB (0.5
  // gives 5) and effects only to 0 dB (0.2 gives -8). Only the value 0 mutes.
  const Case cases[] = {{true, 0, -10, true}, {true, 1, 20, false}, {true, 0.5f, 5, false},
                        {false, 1, 0, false}, {false, 0, -10, true}, {false, 0.2f, -8, false}};
  for (const Case& c : cases) {
    // A new world for each case keeps one case's level and mute flag from reaching the next.
    Fixture f;
    Slider* s = c.pronunciation ? f.sm->pronunciationVolumeSlider.Get() : f.sm->effectVolumeSlider.Get();
    s->SetValue(c.value);
    EXPECT_NEAR(f.Db(c.pronunciation ? "PronunciationVolume" : "EffectVolume"), c.db, 1e-5) << c.value;
    SoundChannel* ch = c.pronunciation ? f.sm->pronunciationSource.Get() : f.sm->effectsSource.Get();
    Image* icon = c.pronunciation ? f.sm->pronunciationMuteConditionImage.Get() : f.sm->effectMuteConditionImage.Get();
    EXPECT_EQ(ch->mute, c.muted) << c.value;
    if (c.muted) {
      EXPECT_EQ(icon->picture, f.sm->muteSprite) << c.value;
    }
  }
}

TEST(SoundManager, ASliderAboveTheBottomUnmutesWhatTheToggleMuted) {
  Fixture f;
  // The handler is reached through the toggle's onValueChanged binding in the scene design, so
  // this covers that binding too.
  f.sm->pronunciationToggle->SetIsOn(true);
  EXPECT_TRUE(f.sm->pronunciationSource->mute);
  EXPECT_EQ(f.sm->pronunciationMuteConditionImage->picture, f.sm->muteSprite);
  EXPECT_FLOAT_EQ(f.Db("PronunciationVolume"), -0.1f);  // muting leaves the level alone
  f.sm->pronunciationVolumeSlider->SetValue(0.6f);
  EXPECT_FALSE(f.sm->pronunciationSource->mute);
  EXPECT_EQ(f.sm->pronunciationMuteConditionImage->picture, f.sm->unMuteSprite);
}

TEST(SoundManager, LinePullIsSilentWhileAnEffectSoundsAndTheAutomaticAnswerCutsIn) {
  Fixture f;
  f.sm->PlayCorrectAnswerSFX();
  f.sm->PlayLinePullSFX();  // the right-answer sound is still playing
  // Half a second outlasts the 0.4 s right-answer clip, so the channel has fallen silent before
  // the second pull.
  f.tw.world().RunSeconds(0.5);
  f.sm->PlayLinePullSFX();  // now the channel is silent
  f.sm->PlayWrongAnswerSFX();
  f.sm->PlayAutomaticCorrectAnswerSFX();
  // The first pull leaves no entry. The wrong answer starts over the pull clip without a stop,
  // while the automatic answer stops the channel before it plays.
  EXPECT_EQ(f.tw.SoundLog(), (std::vector<std::string>{"play Effects correct", "play Effects pull", "play Effects wrong",
                                                       "stop Effects", "play Effects auto"}));
}

TEST(SoundManager, TheTwoChannelsMuteIndependently) {
  Fixture f;
  f.sm->effectToggle->SetIsOn(true);
  EXPECT_TRUE(f.sm->effectsSource->mute);
  EXPECT_FALSE(f.sm->pronunciationSource->mute);
  f.sm->effectToggle->SetIsOn(false);
  f.sm->pronunciationToggle->SetIsOn(true);
  EXPECT_FALSE(f.sm->effectsSource->mute);
  EXPECT_TRUE(f.sm->pronunciationSource->mute);
  auto* rec = f.tw.world().GetAudio().Recording();
  f.sm->PlayCorrectAnswerSFX();
  // An ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(rec->Events().empty());
  EXPECT_FALSE(rec->Events().back().muted);
  EXPECT_FLOAT_EQ(rec->Events().back().gainDb, -5.0f);
}

TEST(SoundManager, ASecondManagerRemovesItselfAndSurvivesSceneChanges) {
  Fixture f;
  SoundManager* first = f.sm;
  EXPECT_TRUE(f.tw.OpenScene("Again", testing_support::kSoundPanelScene));  // replaces the scene: the manager lives on
  f.tw.world().Frame();
  EXPECT_EQ(SoundManager::Instance(), first);
  // Reading the slider through the first manager shows that its reference still leads to a live
  // control at the default value.
  EXPECT_FLOAT_EQ(first->effectVolumeSlider->Value(), 0.5f);
}
