/*
 * Groups the two channels, their controls and the effect clips in one component. The one-line play
 * methods hand their clip to PlayEffect, while the automatic answer and line pull sounds have
 * their own rules for a busy channel. The slider and toggle handlers are public so that Register
 * can expose them by name.
 */
#pragma once
// The app's single sound player: a pronunciation channel and an effects channel, each with a
// volume slider and a mute toggle, and one play operation per effect. It lives across every
// change of screen; everyone reaches it through Instance().
#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Graphic.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

class SoundManager : public platform::Component {
 public:
  // Not owned. Null skips the volume changes, while playing and muting still work through the
  // channels.
  platform::AudioMixer* audioMixer = nullptr;
  platform::PicturePtr muteSprite;
  platform::PicturePtr unMuteSprite;
  platform::Ref<platform::Image> pronunciationMuteConditionImage;
  platform::Ref<platform::Slider> pronunciationVolumeSlider;
  // On means muted, here and in effectToggle.
  platform::Ref<platform::Toggle> pronunciationToggle;
  platform::Ref<platform::SoundChannel> pronunciationSource;
  platform::Ref<platform::Image> effectMuteConditionImage;
  platform::Ref<platform::Slider> effectVolumeSlider;
  platform::Ref<platform::Toggle> effectToggle;
  platform::Ref<platform::SoundChannel> effectsSource;
  platform::ClipPtr correctAnswerSFX;
  platform::ClipPtr wrongAnswerSFX;
  platform::ClipPtr itemGrabSFX;
  platform::ClipPtr itemLeaveSFX;
  platform::ClipPtr linePullSFX;
  platform::ClipPtr itemSelectSFX;
  platform::ClipPtr UIClickSFX;
  platform::ClipPtr AutomaticSolveItemDragSFX;
  platform::ClipPtr AutomaticCorrectAnswerSFX;

  // Null until an instance has run OnCreated, so callers must check it.
  static SoundManager* Instance() { return instance_.Get(); }

  void PlayEffect(const platform::ClipPtr& clip);
  void PlayPronunciation(const platform::ClipPtr& clip);
  void PlayCorrectAnswerSFX() { PlayEffect(correctAnswerSFX); }
  void PlayWrongAnswerSFX() { PlayEffect(wrongAnswerSFX); }
  void PlayAutomaticCorrectAnswerSFX();
  void PlayItemGrabSFX() { PlayEffect(itemGrabSFX); }
  void PlayItemLeaveSFX() { PlayEffect(itemLeaveSFX); }
  void PlayItemSelectSFX() { PlayEffect(itemSelectSFX); }
  void PlayLinePullSFX();  // only while the effects channel is silent
  void PlayUIClickSFX() { PlayEffect(UIClickSFX); }
  void PlayAutomaticSolveItemDragSFX() { PlayEffect(AutomaticSolveItemDragSFX); }

  void OnToggleChangePronunciation();
  void OnToggleChangeEffect();
  void OnVolumeChangePronunciationSlider(float value);
  void OnVolumeChangeEffectSlider(float value);

  void OnCreated() override;
  void OnStarted() override;

  // Parameter names passed to the mixer; they must match the ones it knows, or GetFloat cannot
  // report a level and the slider cannot mute.
  static constexpr const char* kPronunciationVolume = "PronunciationVolume";
  static constexpr const char* kEffectVolume = "EffectVolume";
  static void Register(platform::ComponentRegistry& registry);

 private:
  void ApplyToggle(platform::Toggle* toggle, platform::SoundChannel* source, platform::Image* icon);
  void ApplySlider(const char* parameter, float db, platform::Toggle* toggle);
  // Set in OnCreated when another instance already holds instance_; OnStarted then does nothing.
  bool duplicate_ = false;
  static platform::Ref<SoundManager> instance_;
};
