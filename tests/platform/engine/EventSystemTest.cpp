/*
 * Drives pointer and keyboard input through a world's event system and checks what reaches the
 * components. For pointers, a recorder notes each callback as a word, so the expected lists fix
 * both which events arrive and in what order. For typing, an input field is focused by a tap, then
 * fed text and keys.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/InputField.h"
#include "platform/TextLabel.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// All handlers append to one list, so the order across different kinds of event is kept. A click
// also carries its count, as in "click2".
struct Recorder : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler, DragHandler,
                  PointerEnterHandler, PointerExitHandler {
  std::vector<std::string> seen;
  void OnPointerDown(const PointerEvent&) override { seen.push_back("down"); }
  void OnPointerUp(const PointerEvent&) override { seen.push_back("up"); }
  void OnPointerClick(const PointerEvent& e) override { seen.push_back("click" + std::to_string(e.clickCount)); }
  void OnBeginDrag(const PointerEvent&) override { seen.push_back("begin"); }
  void OnDrag(const PointerEvent&) override { seen.push_back("drag"); }
  void OnEndDrag(const PointerEvent&) override { seen.push_back("end"); }
  void OnPointerEnter(const PointerEvent&) override { seen.push_back("enter"); }
  void OnPointerExit(const PointerEvent&) override { seen.push_back("exit"); }
};

struct Fixture {
  TestWorld tw;
  Node* target;
  Recorder* rec;
  Fixture() {
    Node* root = tw.world().CreateNode("Root");
    root->Geo().anchorMin = {0, 0};
    root->Geo().anchorMax = {1, 1};
    root->Geo().sizeDelta = {0, 0};
    target = tw.world().CreateNode("Target", root);
    target->Geo().sizeDelta = {300, 300};
    rec = target->AddComponent<Recorder>();
    tw.world().CreateNode("Face", target)->AddComponent<Image>();  // events bubble up from the child
    // Face is as large as Target, so a press anywhere on Target also falls on the child.
    target->Child(0)->Geo().sizeDelta = {300, 300};
  }
};
}  // namespace

TEST(EventSystem, ATapReportsDownUpAndClickWithItsCount) {
  Fixture f;
  Vec2 c = f.target->ScreenCenter();
  auto tap = [&](Vec2 p) {
    f.tw.world().Events().PointerDown(0, p);
    f.tw.world().Events().PointerUp(0, p);
    f.tw.world().Frame();
  };
  tap(c);
  // A small shift still counts as the same spot, so the count rises to 2.
  tap(c + Vec2{5, 5});  // a double tap
  // The pause breaks the series, so the next tap counts from 1 again.
  f.tw.world().RunSeconds(1);
  tap(c);  // too late for a third
  EXPECT_EQ(f.rec->seen, (std::vector<std::string>{"enter", "down", "up", "click1", "exit", "enter", "down", "up",
                                                    "click2", "exit", "enter", "down", "up", "click1", "exit"}));
}

TEST(EventSystem, ADragPastTheThresholdIsNoClickAndReleaseGoesToThePressedNode) {
  Fixture f;
  Vec2 c = f.target->ScreenCenter();
  auto& ev = f.tw.world().Events();
  ev.PointerDown(-1, c);
  // Half the threshold is not yet a drag, and the expected list has nothing for this move. The
  // next move passes the threshold and brings "begin" and "drag" together.
  ev.PointerMove(-1, c + Vec2{kDragThreshold / 2, 0});
  ev.PointerMove(-1, c + Vec2{0, 120});
  ev.PointerMove(-1, c + Vec2{0, 800});  // off the node
  ev.PointerUp(-1, c + Vec2{0, 800});
  f.tw.world().Frame();
  // "drag" still arrives after "exit", because the pressed node keeps the drag once the pointer
  // has left it. On release "up" comes before "end", and there is no click.
  EXPECT_EQ(f.rec->seen, (std::vector<std::string>{"enter", "down", "begin", "drag", "exit", "drag", "up", "end"}));
}

TEST(EventSystem, ARemovedPressTargetIsForgotten) {
  Fixture f;
  Vec2 c = f.target->ScreenCenter();
  f.tw.world().Events().PointerDown(-1, c);
  f.tw.world().Frame();
  f.target->Remove();
  f.tw.world().Frame();
  f.tw.world().Events().PointerUp(-1, c);
  f.tw.world().Frame();  // nothing to deliver to, and no crash
  // Removing Target takes its child Face with it, which leaves only Root.
  EXPECT_EQ(f.tw.world().LiveNodeCount(), 1u);
}

TEST(EventSystem, TypingGoesToTheSelectedFieldUntilEnter) {
  TestWorld tw;
  Node* n = tw.world().CreateNode("Field");
  auto* label = tw.world().CreateNode("Text", n)->AddComponent<TextLabel>();
  n->AddComponent<Image>();
  auto* field = n->AddComponent<InputField>();
  // The field needs to know its label in order to show what is typed; the check on label->text
  // below depends on this link.
  field->textLabel = Ref<TextLabel>(label);
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  tw.Tap("Field");
  EXPECT_TRUE(field->IsFocused());
  tw.world().Events().TextInput("قطة");
  tw.world().Events().TextInput("s");
  // Takes away only the "s". The Arabic letters before it fill several bytes each in UTF-8 and
  // must come through whole.
  tw.world().Events().KeyPress(Key::Backspace);
  tw.world().Events().TextInput("!");
  // Enter has to do two things: report the final text to the listener and release the focus.
  tw.world().Events().KeyPress(Key::Enter);
  tw.world().Frame();
  EXPECT_EQ(field->Text(), "قطة!");
  EXPECT_EQ(label->text, "قطة!");
  EXPECT_EQ(ended, "قطة!");
  EXPECT_FALSE(field->IsFocused());
}
