/*
 * Runs the app's two sound channels and keeps their sliders, toggles and mixer levels in step. The
 * first instance claims instance_ and survives scene changes; a later one removes its node. A
 * slider handler turns its value into decibels through ApplySlider, which sets the mute toggle,
 * and the toggle handler applies the mute and its icon through ApplyToggle. OnStarted puts the
 * controls in their starting state before it listens to the sliders.
 */
#include "sound/SoundManager.h"

#include "platform/Node.h"
#include "platform/World.h"

using namespace platform;

Ref<SoundManager> SoundManager::instance_;

void SoundManager::OnCreated() {
  if (instance_.Get() && instance_.Get() != this) {
    // The flag stops OnStarted from resetting the shared mixer and controls on behalf of an
    // instance that is being removed.
    duplicate_ = true;
    GetNode().Remove();
    return;
  }
  instance_ = Ref<SoundManager>(this);
  GetWorld().KeepAcrossScenes(GetNode());
}

void SoundManager::OnStarted() {
  if (duplicate_) return;
  // The slider and the mixer are set separately because the listener is not attached yet. The two
  // values must agree with the handler's formula: 30 * 0.33 - 10 = -0.1 dB.
  if (Slider* s = pronunciationVolumeSlider.Get()) s->SetValue(0.33f);
  if (audioMixer) audioMixer->SetFloat(kPronunciationVolume, -0.1f);
  if (Toggle* t = pronunciationToggle.Get()) t->SetIsOn(false);
  if (Slider* s = pronunciationVolumeSlider.Get())
    s->onValueChanged.AddListener([self = Ref<SoundManager>(this)](float v) {
      if (self) self->OnVolumeChangePronunciationSlider(v);
    });
  // Same pairing with the effects formula: 10 * 0.5 - 10 = -5 dB.
  if (Slider* s = effectVolumeSlider.Get()) s->SetValue(0.5f);
  if (audioMixer) audioMixer->SetFloat(kEffectVolume, -5.0f);
  if (Toggle* t = effectToggle.Get()) t->SetIsOn(false);
  if (Slider* s = effectVolumeSlider.Get())
    s->onValueChanged.AddListener([self = Ref<SoundManager>(this)](float v) {
      if (self) self->OnVolumeChangeEffectSlider(v);
    });
}

void SoundManager::PlayEffect(const ClipPtr& clip) {
  if (SoundChannel* c = effectsSource.Get()) c->PlayOneShot(clip);
}

void SoundManager::PlayPronunciation(const ClipPtr& clip) {
  if (SoundChannel* c = pronunciationSource.Get()) c->PlayOneShot(clip);
}

// Stops the effects channel first, so this sound cuts off whatever effect is playing instead of
// overlapping it.
void SoundManager::PlayAutomaticCorrectAnswerSFX() {
  SoundChannel* c = effectsSource.Get();
  if (!c) return;
  c->Stop();
  c->PlayOneShot(AutomaticCorrectAnswerSFX);
}

// A call while the channel is busy is dropped, not queued, so repeated calls during a pull do not
// pile up.
void SoundManager::PlayLinePullSFX() {
  SoundChannel* c = effectsSource.Get();
  if (c && !c->IsPlaying()) c->PlayOneShot(linePullSFX);
}

// An on toggle means muted. Without a toggle the channel and icon stay as they are.
void SoundManager::ApplyToggle(Toggle* toggle, SoundChannel* source, Image* icon) {
  if (!toggle) return;
  bool muted = toggle->IsOn();
  if (source) source->SetMute(muted);
  if (icon) icon->SetPicture(muted ? muteSprite : unMuteSprite);
}

void SoundManager::OnToggleChangePronunciation() {
  ApplyToggle(pronunciationToggle.Get(), pronunciationSource.Get(), pronunciationMuteConditionImage.Get());
}

void SoundManager::OnToggleChangeEffect() {
  ApplyToggle(effectToggle.Get(), effectsSource.Get(), effectMuteConditionImage.Get());
}

void SoundManager::ApplySlider(const char* parameter, float db, Toggle* toggle) {
  float level = 0;
  bool known = false;
  if (audioMixer) {
    audioMixer->SetFloat(parameter, db);
    // The level is read back from the mixer, so the toggle follows what the mixer holds. A missing
    // mixer or an unknown parameter leaves known false, which turns the toggle off.
    known = audioMixer->GetFloat(parameter, level);
  }
  // A slider at its lowest point mutes; the toggle's own handler then applies it.
  if (toggle) toggle->SetIsOn(known && level <= -10.0f);
}

// Maps 0..1 to -10..+20 dB. At 0 the level is -10 and mutes; at 0.01 it is -9.7, so moving the
// slider up unmutes.
void SoundManager::OnVolumeChangePronunciationSlider(float value) {
  ApplySlider(kPronunciationVolume, 30.0f * value - 10.0f, pronunciationToggle.Get());
}

// Maps 0..1 to -10..0 dB, so effects are never boosted. Its lowest point meets the same -10 dB
// mute limit.
void SoundManager::OnVolumeChangeEffectSlider(float value) {
  ApplySlider(kEffectVolume, 10.0f * value - 10.0f, effectToggle.Get());
}

// The registered strings are separate from the member names, so renaming a member here does not
// change the name it is registered under.
void SoundManager::Register(ComponentRegistry& registry) {
  registry.Add<SoundManager>("SoundManager", [](TypeBuilder<SoundManager>& t) {
    t.Field("audioMixer", &SoundManager::audioMixer);
    t.Field("muteSprite", &SoundManager::muteSprite);
    t.Field("unMuteSprite", &SoundManager::unMuteSprite);
    t.Field("pronunciationMuteConditionImage", &SoundManager::pronunciationMuteConditionImage);
    t.Field("pronunciationVolumeSlider", &SoundManager::pronunciationVolumeSlider);
    t.Field("pronunciationToggle", &SoundManager::pronunciationToggle);
    t.Field("pronunciationSource", &SoundManager::pronunciationSource);
    t.Field("effectMuteConditionImage", &SoundManager::effectMuteConditionImage);
    t.Field("effectVolumeSlider", &SoundManager::effectVolumeSlider);
    t.Field("effectToggle", &SoundManager::effectToggle);
    t.Field("effectsSource", &SoundManager::effectsSource);
    t.Field("correctAnswerSFX", &SoundManager::correctAnswerSFX);
    t.Field("wrongAnswerSFX", &SoundManager::wrongAnswerSFX);
    t.Field("itemGrabSFX", &SoundManager::itemGrabSFX);
    t.Field("itemLeaveSFX", &SoundManager::itemLeaveSFX);
    t.Field("linePullSFX", &SoundManager::linePullSFX);
    t.Field("itemSelectSFX", &SoundManager::itemSelectSFX);
    t.Field("UIClickSFX", &SoundManager::UIClickSFX);
    t.Field("AutomaticSolveItemDragSFX", &SoundManager::AutomaticSolveItemDragSFX);
    t.Field("AutomaticCorrectAnswerSFX", &SoundManager::AutomaticCorrectAnswerSFX);
    t.Method("OnToggleChangePronunciation", &SoundManager::OnToggleChangePronunciation);
    t.Method("OnToggleChangeEffect", &SoundManager::OnToggleChangeEffect);
    t.Method("OnVolumeChangePronunciationSlider", &SoundManager::OnVolumeChangePronunciationSlider);
    t.Method("OnVolumeChangeEffectSlider", &SoundManager::OnVolumeChangeEffectSlider);
    t.Method("PlayCorrectAnswerSFX", &SoundManager::PlayCorrectAnswerSFX);
    t.Method("PlayWrongAnswerSFX", &SoundManager::PlayWrongAnswerSFX);
    t.Method("PlayUIClickSFX", &SoundManager::PlayUIClickSFX);
  });
}
