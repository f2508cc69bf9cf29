/*
 * Brings up the vocabulary screen for the tests and gives them short ways to tap rows and read
 * what is shown. Words are turned into file bytes, written to the content folder, and reach the
 * list either through the design's db field or through the lesson store's slot. The menu opens
 * first and its sound archive must be loaded before the vocabulary scene opens on top of it. Node
 * accessors look things up on each call, so they follow changes in the scene.
 */
#pragma once
// A small vocabulary screen over a scratch content folder: a lesson menu scene with the lesson
// store and the sound manager, and a vocabulary scene whose list carries DataBaseManager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Graphic.h"
#include "platform/ScrollView.h"
#include "platform/TextLabel.h"
#include "vocabulary/DataBaseManager.h"
#include "vocabulary/WordListFile.h"

namespace vocabulary_test {

using platform::Node;
using vocabulary::Word;

// The values are passed on by position, so their order must stay that of the fields in Word.
// Nullopt means the value is absent, which differs from an empty string: the cat has an empty
// picture name but no example clip name at all.
inline Word MakeWord(std::optional<std::string> en, std::optional<std::string> ar, std::optional<std::string> enEx,
                     std::optional<std::string> arEx, std::optional<std::string> sprite,
                     std::optional<std::string> clip, std::optional<std::string> exampleClip) {
  return Word{en, ar, enEx, arEx, sprite, clip, exampleClip};
}

// apple: everything; cat: no picture (empty name) and no example clip name; dog: names
// that neither the catalogue nor the archive holds.
inline std::vector<Word> ThreeWords() {
  // The archive made by VocabularyScreen does hold a clip called dog, yet this word asks for
  // dog_missing, so a lookup by the English word instead of the clip name would show up. In the
  // same way a cat picture exists although the cat names none.
  return {MakeWord("apple", "تفاحة", "I eat an apple.", "آكل تفاحة.", "apple", "apple", "apple_example"),
          MakeWord("cat", "قطة", "The cat is small.", "القطة صغيرة.", "", "cat", std::nullopt),
          MakeWord("dog", "كلب", "The dog runs.", "الكلب يجري.", "dog", "dog_missing", "dog_example_missing")};
}

// The archive and picture folder names must match the files VocabularyScreen writes. The sound
// manager gets only its pronunciation channel here, with no sliders, toggles or effects channel.
inline const char* kMenu = R"({ "nodes": [
  { "name": "Store", "components": [ { "type": "SaveLoadLocalDB", "soundBundleName": "words.zip", "mainspriteName": "pics" } ] },
  { "name": "Sound", "components": [ { "type": "SoundManager", "pronunciationSource": "Sound/Words" } ],
    "children": [ { "name": "Words", "components": [ { "type": "SoundChannel" } ] } ] } ] })";

// `before`: a JSON node put before the list in its container, or empty. `db`: the design's
// word list file, or empty for none.
inline std::string ScreenDesign(const std::string& before, const std::string& db) {
  // Begins with a comma because it is appended after the last field of the DataBaseManager
  // component. With no file the field is left out entirely, not set to an empty name.
  std::string dbField = db.empty() ? "" : R"(, "db": ")" + db + R"(")";
  // Tests count on the sizes here: rows are 110 high, the list area 1500, the guide 1000 and the
  // room 300. The underline, the panel and its picture begin inactive, so seeing one active means
  // the code under test showed it. Only the Arabic labels carry FixTextUI, so the English ones
  // keep their text as set. A node given in `before` needs a comma after it, as the list follows
  // it in the same array.
  return R"({
  "templates": { "Row": { "name": "Row", "rect": { "size": [0, 110] },
    "components": [ { "type": "Image" }, { "type": "Button" } ],
    "children": [ { "name": "Icon", "rect": { "size": [10, 10] } },
                  { "name": "English", "components": [ { "type": "TextLabel" } ] },
                  { "name": "Arabic", "components": [ { "type": "TextLabel" }, { "type": "FixTextUI" } ] } ] } },
  "nodes": [ { "name": "Screen", "rect": { "fill": true }, "children": [
    { "name": "Scroll", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 200] },
      "components": [ { "type": "ScrollView", "content": "Screen/Scroll/Viewport/Content", "viewport": "Screen/Scroll/Viewport",
                        "verticalScrollbar": "Screen/Scroll/Bar" } ],
      "children": [
        { "name": "Viewport", "rect": { "fill": true }, "children": [
          { "name": "Content", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 60] },
            "children": [ { "name": "Section", "rect": { "fill": true }, "components": [ { "type": "VerticalLayout" } ],
              "children": [ )" + before + (before.empty() ? "" : ",") + R"(
                { "name": "List", "rect": { "size": [0, 0] },
                  "components": [ { "type": "VerticalLayout" },
                                  { "type": "DataBaseManager", "heightOfLeftOutItems": 30, "prefabUI": "Row",
                                    "exampleSentenceManager": "Screen/Panel")" + dbField + R"( } ] } ] } ] } ] },
        { "name": "Bar", "rect": { "size": [16, 100] }, "components": [ { "type": "ScrollBar" } ] } ] },
    { "name": "Underline", "tag": "underLine", "active": false, "rect": { "size": [0, 6] } },
    { "name": "ListArea", "rect": { "size": [0, 1500] } },
    { "name": "Guide", "rect": { "size": [0, 1000] } },
    { "name": "Room", "rect": { "size": [0, 300] } },
    { "name": "Panel", "active": false,
      "components": [ { "type": "ExampleSentenceManager", "vocabularyVerList": "Screen/ListArea", "exampleHeight": "Screen/Room",
                        "guideHeight": "Screen/Guide", "engExampleText": "Screen/Panel/English", "arExampleText": "Screen/Panel/Arabic",
                        "exampleImage": "Screen/Panel/Picture" } ],
      "children": [ { "name": "English", "components": [ { "type": "TextLabel" } ] },
                    { "name": "Arabic", "components": [ { "type": "TextLabel" }, { "type": "FixTextUI" } ] },
                    { "name": "Play", "rect": { "size": [120, 120] }, "components": [ { "type": "Image" }, { "type": "Button" } ] },
                    { "name": "Picture", "active": false, "components": [ { "type": "Image", "catchesPointer": false } ] } ] } ] } ] })";
}

// Must follow the nesting in ScreenDesign: renaming or wrapping a node there breaks this path.
inline constexpr const char* kListPath = "Screen/Scroll/Viewport/Content/Section/List";

// Owns the world, and the store pointer leads into it, so neither the store nor a node obtained
// here may be used after this object is gone.
struct VocabularyScreen {
  testing_support::TestWorld tw;
  SaveLoadLocalDB* store = nullptr;

  // Opens the menu and waits for the sound archive, then opens the vocabulary screen over it.
  // `file` (the word list file's bytes) goes to lessons/one/words.bytes; the design names it
  // when `designNamesFile`, else the lesson store's slot holds it.
  explicit VocabularyScreen(const std::string* file, const std::string& before = "", bool designNamesFile = true) {
    // There is no picture for dog, which gives the tests a name that finds nothing.
    tw.WritePng("pics/apple.png", 2, 2);
    tw.WritePng("pics/cat.png", 2, 2);
    tw.WriteClipArchive("raw/words.zip", {"apple", "apple_example", "cat", "dog"});
    EXPECT_TRUE(tw.OpenScene("Menu", kMenu));
    store = SaveLoadLocalDB::Instance();
    // The archive is loaded while frames run, so this keeps stepping the world until it is there,
    // for 10 seconds at most. Without the wait the vocabulary screen could open before its clips
    // can be found.
    EXPECT_TRUE(tw.RunUntil([&] { return store->soundBundle != nullptr; }));
    if (file) tw.WriteFile("lessons/one/words.bytes", *file);
    // The slot has to be filled before the vocabulary scene opens, since the design then names no
    // file. The text is loaded by its name without the extension.
    if (file && !designNamesFile) store->SetLessonVocabularyDataBase(tw.world().Res().LoadText("lessons/one/words"));
    // Opened on top so that the menu's store and sound manager stay available. With a null file
    // the design names no list and the slot is left alone.
    EXPECT_TRUE(tw.OpenScene("Vocabulary", ScreenDesign(before, file && designNamesFile ? "lessons/one/words" : ""), true));
    tw.world().Frame();
  }

  Node* List() { return tw.Find(kListPath); }
  Node* Content() { return tw.Find("Screen/Scroll/Viewport/Content"); }
  // Goes through the manager's reference and not a path, because the underline is moved in among
  // the rows when one is tapped.
  Node* Underline() { return tw.world().Resolve(Manager()->underLine); }
  DataBaseManager* Manager() { return List()->GetComponent<DataBaseManager>(); }
  ExampleSentenceManager* Panel() { return tw.Find("Screen/Panel")->GetComponent<ExampleSentenceManager>(); }
  platform::ScrollBar* Bar() { return tw.Find("Screen/Scroll/Bar")->GetComponent<platform::ScrollBar>(); }
  std::string Text(const std::string& path) { return tw.Find(path)->GetComponent<platform::TextLabel>()->Text(); }
  // Row k must exist, as the node is used without a null check.
  void TapRow(std::size_t k) { tw.Tap(platform::PathOf(*RowNode(k))); }
  // Row k among the list's children, the underline left out.
  Node* RowNode(std::size_t k) {
    // The count goes down only on children named Row, because && skips k-- for the others. For k =
    // 1 and the children Row, Underline, Row, the first row brings k to 0, the underline is passed
    // over and the second row is returned.
    for (Node* child : List()->Children())
      if (child->Name() == "Row" && k-- == 0) return child;
    // Reached when the list has k rows or fewer.
    return nullptr;
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    // Words such as dog name clips that do not exist, so complaints about missing clips are
    // expected and left out. Searching backwards from position 0 can match only at the start of
    // the line, which makes this a prefix test.
    for (auto& e : tw.ErrorLines())
      if (e.rfind("Cannot play a missing clip", 0) != 0) out.push_back(e);
    return out;
  }
};

// The result may contain zero bytes, so it is built from the whole range and must be handled by
// its size, not as a C string.
inline std::string Bytes(const std::vector<Word>& words) {
  std::vector<std::uint8_t> b = vocabulary::WriteWordList(words);
  return std::string(b.begin(), b.end());
}

}  // namespace vocabulary_test
