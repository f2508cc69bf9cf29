#pragma once
// A sound panel as the screen design builds it: the sound manager with its sliders, toggles
// bound to their handlers, icons, two channels on the mixer's two groups, and short clips.
#include <string>

#include "TestWorld.h"

namespace testing_support {

// Writes the panel's pictures, clips and mixer into the world's content folder and opens it
// as the scene "Sound" (then one frame runs, so the manager has started). `correctClip` is the
// right-answer clip's file bytes (a short generated tone when empty). False if it did not load.
bool OpenSoundPanel(TestWorld& tw, const std::string& correctClip = "");
// The panel's design, to open again under another scene name.
extern const char* const kSoundPanelScene;

}  // namespace testing_support
