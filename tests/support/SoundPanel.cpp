/*
 * Builds the sound panel that tests open in a scratch world. The icons, clips and mixer
 * description are written first, so they are in place when the design that names them is loaded,
 * and one frame then lets the components start.
 */
#include "SoundPanel.h"

namespace testing_support {

// Controls are referred to by node path and assets by name without an extension. The toggles carry
// bindings to the manager's handlers, while the sliders are only handed to it by reference.
// Renaming a node means changing each path that runs through it.
const char* const kSoundPanelScene = R"({ "nodes": [ { "name": "Sound",
  "components": [ { "type": "SoundManager", "audioMixer": "Main",
      "muteSprite": "pics/off", "unMuteSprite": "pics/on",
      "pronunciationMuteConditionImage": "Sound/PIcon", "pronunciationVolumeSlider": "Sound/PSlider",
      "pronunciationToggle": "Sound/PToggle", "pronunciationSource": "Sound/Pronunciation",
      "effectMuteConditionImage": "Sound/EIcon", "effectVolumeSlider": "Sound/ESlider",
      "effectToggle": "Sound/EToggle", "effectsSource": "Sound/Effects",
      "correctAnswerSFX": "sfx/correct", "wrongAnswerSFX": "sfx/wrong", "linePullSFX": "sfx/pull",
      "AutomaticCorrectAnswerSFX": "sfx/auto" } ],
  "children": [
    { "name": "Pronunciation", "components": [ { "type": "SoundChannel", "mixer": "Main", "group": "Pronunciation" } ] },
    { "name": "Effects", "components": [ { "type": "SoundChannel", "mixer": "Main", "group": "Effects" } ] },
    { "name": "PIcon", "components": [ { "type": "Image" } ] },
    { "name": "EIcon", "components": [ { "type": "Image" } ] },
    { "name": "PSlider", "components": [ { "type": "Slider" } ] },
    { "name": "ESlider", "components": [ { "type": "Slider" } ] },
    { "name": "PToggle", "components": [ { "type": "Toggle", "onValueChanged": [
        { "target": "Sound", "method": "OnToggleChangePronunciation" } ] } ] },
    { "name": "EToggle", "components": [ { "type": "Toggle", "onValueChanged": [
        { "target": "Sound", "method": "OnToggleChangeEffect" } ] } ] } ] } ] })";

bool OpenSoundPanel(TestWorld& tw, const std::string& correctClip) {
  tw.WritePng("pics/on.png", 2, 2);
  tw.WritePng("pics/off.png", 2, 2);
  // The clip lengths matter to tests that run the world for a set time: 0.4 s here ends within a
  // wait of 0.5 s.
  tw.WriteFile("sfx/correct.wav", correctClip.empty() ? TestWorld::WavBytes(0.4) : correctClip);
  tw.WriteFile("sfx/wrong.wav", TestWorld::WavBytes(0.3));
  tw.WriteFile("sfx/pull.wav", TestWorld::WavBytes(0.1));
  tw.WriteFile("sfx/auto.wav", TestWorld::WavBytes(0.5));
  // Group names must match those the channels give in the design, and the parameter names are what
  // tests pass to GetFloat.
  tw.WriteFile("audio/Main.mixer.json", R"({ "groups": [
    { "name": "Pronunciation", "volumeParameter": "PronunciationVolume" },
    { "name": "Effects", "volumeParameter": "EffectVolume" } ] })");
  if (!tw.OpenScene("Sound", kSoundPanelScene)) return false;
  tw.world().Frame();
  return true;
}

}  // namespace testing_support
