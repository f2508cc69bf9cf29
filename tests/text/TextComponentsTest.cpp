/*
 * Checks when the text components fix their labels: on every activation, once at start, or not at
 * all for the title taken from the lesson store. One scene holds them all, and the fixture runs a
 * frame so that start hooks are done before a test looks. Expected texts mostly come from the
 * fixer itself, so these tests are about timing, not letter shapes.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/TextLabel.h"
#include "text/RtlTextFixer.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// OnEnable and Bare begin inactive so that a test picks the moment of activation. Bare has no
// TextLabel, which is what makes its fixer log an error.
const char* kScreen = R"({ "nodes": [
  { "name": "Store", "components": [ { "type": "SaveLoadLocalDB", "soundBundleName": "none.zip", "mainspriteName": "pics" } ] },
  { "name": "Screen", "children": [
    { "name": "OnEnable", "active": false, "components": [ { "type": "TextLabel", "text": "" }, { "type": "FixTextUI" } ] },
    { "name": "OnStart", "components": [ { "type": "TextLabel", "text": "كتاب" }, { "type": "FixTextUIOnStart" } ] },
    { "name": "World", "components": [ { "type": "TextLabel", "text": "لا" }, { "type": "FixText3DUI" } ] },
    { "name": "Title", "components": [ { "type": "TextLabel", "text": "" },
                                       { "type": "ChangeTextMeshTextOnStart", "textMesh": "Screen/Title" } ] },
    { "name": "Bare", "active": false, "components": [ { "type": "FixTextUI" } ] } ] } ] })";

struct Fixture {
  TestWorld tw;
  Fixture() {
    EXPECT_TRUE(tw.OpenScene("Menu", kScreen));
    tw.world().Frame();
  }
  // The path must name an existing node, as the result of the lookup is used directly.
  TextLabel* Label(const std::string& path) { return tw.Find(path)->GetComponent<TextLabel>(); }
};
}  // namespace

TEST(FixTextUI, FixesTheTextSetWhileInactiveOnEveryActivation) {
  Fixture f;
  Node* node = f.tw.Find("Screen/OnEnable");
  const std::string text = "<b>مدرسة</b> school 1";
  f.Label("Screen/OnEnable")->SetText(text);
  // No frame runs before the check, so the fix has to happen within the activation itself.
  node->SetActive(true);
  const std::string once = RtlTextFixer::GetFixedText(text);
  EXPECT_EQ(f.Label("Screen/OnEnable")->Text(), once);
  node->SetActive(false);
  EXPECT_EQ(f.Label("Screen/OnEnable")->Text(), once);
  node->SetActive(true);  // no new text: the fixed text is fixed again
  EXPECT_EQ(f.Label("Screen/OnEnable")->Text(), RtlTextFixer::GetFixedText(once));
  // Keeps the check above meaningful: if a second pass left this text as it was, it could not be
  // told from no pass at all.
  EXPECT_NE(RtlTextFixer::GetFixedText(once), once);
}

TEST(FixTextUI, TheStartFixersFixOnceAndTheTitleIsTakenUnfixed) {
  Fixture f;
  EXPECT_EQ(f.Label("Screen/OnStart")->Text(), RtlTextFixer::GetFixedText(std::string("كتاب")));
  EXPECT_EQ(f.Label("Screen/World")->Text(), RtlTextFixer::GetFixedText(std::string("لا")));
  Node* onStart = f.tw.Find("Screen/OnStart");
  // Switching the node off and on gives the start fixer a chance to run again, and the label must
  // still hold the text fixed once.
  onStart->SetActive(false);
  onStart->SetActive(true);
  f.tw.world().Frame();
  EXPECT_EQ(f.Label("Screen/OnStart")->Text(), RtlTextFixer::GetFixedText(std::string("كتاب")));

  // The title goes into the store before the scene opens, because the component reads it at start.
  // The scene is loaded on top, so the menu that holds the store stays open.
  SaveLoadLocalDB::Instance()->SetQuestionSceneTitleText("الدرس 1");
  ASSERT_TRUE(f.tw.OpenScene("Exercise", R"({ "nodes": [ { "name": "Top", "children": [
      { "name": "Title", "components": [ { "type": "TextLabel", "text": "" },
                                         { "type": "ChangeTextMeshTextOnStart", "textMesh": "Top/Title" } ] } ] } ] })",
                             true));
  f.tw.world().Frame();
  EXPECT_EQ(f.Label("Top/Title")->Text(), "الدرس 1");
}

TEST(FixTextUI, ANodeWithoutALabelLogsAndTheScreenGoesOn) {
  Fixture f;
  f.tw.Find("Screen/Bare")->SetActive(true);
  f.tw.world().Frame();
  bool logged = false;
  // Looks for the message anywhere in the log, so other errors do not upset the test.
  for (const std::string& e : f.tw.ErrorLines()) logged = logged || e == "FixTextUI on Screen/Bare has no text label to fix";
  EXPECT_TRUE(logged);
}
