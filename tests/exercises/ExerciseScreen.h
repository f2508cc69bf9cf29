#pragma once
// A lesson menu (store + sound manager) and one exercise screen opened on top of it, with the
// question file put in the store's slot by `fill` before the screen starts.
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "lesson/SaveLoadLocalDB.h"

namespace exercise_test {

inline const char* kMenu = R"({ "nodes": [
  { "name": "Store", "components": [ { "type": "SaveLoadLocalDB", "soundBundleName": "none.zip", "mainspriteName": "pics" } ] },
  { "name": "Sound", "components": [ { "type": "SoundManager", "effectsSource": "Sound/Effects",
        "correctAnswerSFX": "sfx/right", "wrongAnswerSFX": "sfx/wrong" } ],
    "children": [ { "name": "Effects", "components": [ { "type": "SoundChannel" } ] } ] } ] })";

using Setter = void (SaveLoadLocalDB::*)(platform::TextResourcePtr);

struct ExerciseScreen {
  testing_support::TestWorld tw;

  // file == nullptr leaves the slot unset. The screen has started (and built) on return.
  ExerciseScreen(const std::string& design, Setter setter, const char* file,
                 const std::vector<std::string>& pictures = {"apple", "cat", "dog", "Sun"}) {
    tw.WriteFile("sfx/right.wav", testing_support::TestWorld::WavBytes(0.2));
    tw.WriteFile("sfx/wrong.wav", testing_support::TestWorld::WavBytes(0.2));
    for (const std::string& p : pictures) tw.WritePng("pics/" + p + ".png", 2, 2);
    EXPECT_TRUE(tw.OpenScene("Menu", kMenu));
    tw.world().Frame();
    if (file) {
      tw.WriteFile("lesson/questions.txt", file);
      (SaveLoadLocalDB::Instance()->*setter)(tw.world().Res().LoadText("lesson/questions"));
    }
    EXPECT_TRUE(tw.OpenScene("Exercise", design, true));
    tw.world().Frame();
  }
  platform::Node* Find(const std::string& path) { return tw.Find(path); }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& e : tw.ErrorLines())
      if (e.rfind("Failed to load bundle", 0) != 0) out.push_back(e);
    return out;
  }
  std::vector<std::string> ChildNames(const std::string& path) {
    std::vector<std::string> out;
    if (platform::Node* n = Find(path))
      for (platform::Node* c : n->Children()) out.push_back(c->Name());
    return out;
  }
};

}  // namespace exercise_test
