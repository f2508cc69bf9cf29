/*
 * Checks how DictationManager turns lines of picture name and word into rows of two items, and how
 * the scroll area follows the result. The rows exist as soon as the fixture returns, but the
 * content grows only about a second later, and a frame after that AdjustContentHeight fits it and
 * the camera range changes. The first test therefore steps through time in that order. The others
 * cover "skip" lines, the table from scrollbar size to camera range, and a store slot that was
 * never set.
 */
#include <gtest/gtest.h>

#include "ExerciseScreen.h"
#include "exercises/DictationManager.h"
#include "platform/Camera.h"
#include "platform/Graphic.h"
#include "platform/ScrollView.h"
#include "platform/TextLabel.h"

using namespace platform;
using exercise_test::ExerciseScreen;

namespace {
// A viewport 1000 high over a content that starts 60 high.
const char* kScreen = R"({
  "templates": {
    "Row": { "name": "Row", "rect": { "size": [0, 870] }, "components": [ { "type": "HorizontalLayout" } ] },
    "Item": { "name": "Item", "rect": { "size": [480, 850] }, "components": [ { "type": "VerticalLayout" } ],
      "children": [ { "name": "Picture", "rect": { "size": [0, 600] }, "components": [ { "type": "Image" } ] },
                    { "name": "Word", "rect": { "size": [0, 200] }, "components": [ { "type": "TextLabel" } ] } ] } },
  "nodes": [ { "name": "Screen", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
    { "name": "Scroll", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 1000] },
      "components": [ { "type": "ScrollView", "content": "Screen/Scroll/Viewport/Content", "viewport": "Screen/Scroll/Viewport",
                        "verticalScrollbar": "Screen/Scroll/Bar" },
                      { "type": "AdjustContentHeight", "content": "Screen/Scroll/Viewport/Content", "viewport": "Screen/Scroll/Viewport",
                        "verticalScrollbar": "Screen/Scroll/Bar" },
                      { "type": "CameraMovementController", "cameraMoveRange": -3 } ],
      "children": [
        { "name": "Viewport", "rect": { "fill": true }, "children": [
          { "name": "Content", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 60] },
            "children": [ { "name": "Section", "rect": { "fill": true }, "components": [ { "type": "VerticalLayout" } ],
              "children": [ { "name": "Heading", "rect": { "size": [0, 50] } },
                            { "name": "List", "rect": { "size": [0, 0] },
                              "components": [ { "type": "VerticalLayout" },
                                              { "type": "DictationManager", "horizontalContainernPrefab": "Row",
                                                "wordToDictateUIPrefab": "Item", "verticalListTransform": "Screen/Scroll/Viewport/Content/Section/List",
                                                "adjustContentHeight": "Screen/Scroll", "cameraMovementController": "Screen/Scroll" } ] } ] } ] } ] },
        { "name": "Bar", "components": [ { "type": "ScrollBar" } ] } ] } ] } ] })";

// The list lies inside the scroll content, whose height has to grow with it. The camera and
// fitting components are on "Screen/Scroll", further up the same path.
const std::string kList = "Screen/Scroll/Viewport/Content/Section/List";
const std::string kContent = "Screen/Scroll/Viewport/Content";

struct Dictation : ExerciseScreen {
  explicit Dictation(const char* file) : ExerciseScreen(kScreen, &SaveLoadLocalDB::SetlessonDictationQuestionsText, file) {}
  DictationManager* Builder() { return Find(kList)->GetComponent<DictationManager>(); }
  // The Item template has the picture as child 0 and the word as child 1. Both indexes must exist,
  // as neither the row nor the place is checked.
  std::string Word(std::size_t row, std::size_t place) {
    return Find(kList)->Child(row)->Child(place)->Child(1)->GetComponent<TextLabel>()->text;
  }
};
}  // namespace

TEST(Dictation, FiveLinesGrowTheContentASecondLaterThenFitIt) {
  // "Sun-sun" differs only in case, which shows that the word comes from the second piece.
  // "nothere" has no picture in the fixture, so that item is built with an empty Image.
  Dictation s("apple-apple\r\ncat-cat\r\ndog-dog\r\nSun-sun\r\nnothere-moon\r\n");
  Node* list = s.Find(kList);
  ASSERT_EQ(list->ChildCount(), 3u);
  EXPECT_EQ(list->Child(2)->ChildCount(), 1u);
  // Three rows of the 870 high Row template: 3 * 870 = 2610.
  EXPECT_FLOAT_EQ(list->Height(), 2610);
  EXPECT_EQ(s.Word(1, 1), "sun");
  EXPECT_EQ(list->Child(0)->Child(0)->Child(0)->GetComponent<Image>()->picture->name, "apple");
  EXPECT_FALSE(list->Child(2)->Child(0)->Child(0)->GetComponent<Image>()->picture);
  Node* content = s.Find(kContent);
  auto* camera = s.Find("Screen/Scroll")->GetComponent<CameraMovementController>();
  // Stops just short of the delay to prove that both the content height and the camera range still
  // have the values from the scene, 60 and -3. The loop further down then steps single frames, so
  // the first grown height is seen before the fitting changes it.
  s.tw.world().RunSeconds(0.95);
  EXPECT_FLOAT_EQ(content->Height(), 60);  // no growth through the lesson store's turn-taking
  EXPECT_FLOAT_EQ(camera->cameraMoveRange, -3);
  while (content->Height() == 60) s.tw.world().Frame();
  EXPECT_FLOAT_EQ(content->Height(), 60 + 2610);  // exactly the rows' height, no margin
  EXPECT_FALSE(SaveLoadLocalDB::Instance()->isCoroutineRunning);
  // Fitting takes one more frame after the growth, so the height checked above would already be
  // gone if this frame ran earlier.
  s.tw.world().Frame();
  // The bar showed 1000 / 2670 = 0.37; fitted to 0.3, the content becomes 1000 / 0.3 high.
  auto* fitting = s.Find("Screen/Scroll")->GetComponent<AdjustContentHeight>();
  EXPECT_FLOAT_EQ(fitting->TargetScrollbarSize(), 0.3f);
  EXPECT_NEAR(content->Height(), 1000 / 0.3f, 0.01);
  // This is the table value for size 0.3, so the range follows the fitted size and not the 0.37
  // the bar showed before.
  EXPECT_FLOAT_EQ(camera->cameraMoveRange, -21.15f);
  EXPECT_TRUE(s.Errors().empty());
}

TEST(Dictation, ASkipInASecondPlaceLeavesItEmpty) {
  // Places fill in turn. "apple" takes row 0, place 0, and the first "skip" leaves place 1 empty.
  // The second "skip" comes at row 1, place 0, where it is built like any line, and "cat" goes
  // beside it. "dog" opens row 2 and the last "skip" leaves its second place empty.
  Dictation s("apple-apple\nskip\nskip\ncat-cat\ndog-dog\nskip\n");
  Node* list = s.Find(kList);
  ASSERT_EQ(list->ChildCount(), 3u);
  EXPECT_EQ(list->Child(0)->ChildCount(), 1u);
  EXPECT_EQ(list->Child(1)->ChildCount(), 2u);  // a "skip" in a first place is a line of its own
  EXPECT_EQ(list->Child(2)->ChildCount(), 1u);
  EXPECT_EQ(s.Word(1, 1), "cat");
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{
                            "Dictation: lesson/questions:3: the line has 1 of its 2 pieces; the missing ones are left empty"}));
}

TEST(Dictation, TheCameraRangeFollowsTheFittedSize) {
  struct Case {
    float size, range;
  } table[] = {{0.1f, -81.8f}, {0.2f, -36.3f}, {0.3f, -21.15f}, {0.4f, -13.6f}, {0.5f, -9.08f},
               {0.6f, -5.98f}, {0.7f, -3.85f}, {0.8f, -2.238f}, {0.9f, -0.995f}, {1.0f, 0.0f}};
  // The second argument, -7, is in no table row, so a size that was not matched would show up
  // here.
  for (const Case& c : table) EXPECT_FLOAT_EQ(DictationManager::CameraRangeForScrollbarSize(c.size, -7), c.range) << c.size;
  // A size between two table entries is not interpolated: 0.35 gives back the range that was
  // passed in.
  EXPECT_FLOAT_EQ(DictationManager::CameraRangeForScrollbarSize(0.35f, -7), -7);
}

TEST(Dictation, AnUnsetSlotLogsItsOwnMessage) {
  // With no file the slot stays unset, which logs an error and keeps the heading and the list.
  Dictation s(nullptr);
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{
                            "Please assign a LessonSheet (DictationQuestions) to the lessonDictationText variable in the Editor."}));
  EXPECT_EQ(s.ChildNames("Screen/Scroll/Viewport/Content/Section"), (std::vector<std::string>{"Heading", "List"}));
}
