/*
 * Builds small node trees in a test world, runs frames or simulated time, and checks the hook log,
 * the tree or the handles afterwards. Hook order is read from strings that Probe components append
 * to a log shared by the whole test. That log is declared before the world, because tearing the
 * world down runs removal hooks that still write to it. Geometry, cloning and hit testing are
 * checked directly on the nodes.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"
#include "platform/Clone.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/Renderer.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
using Log_ = std::vector<std::string>;

// Registers Probe on each call, so a test may add several probes to one world. The setup callback
// has to fill in log and tag before OnCreated runs, or the "created" entry would be missing.
Probe* AddProbe(TestWorld& tw, Node* n, Log_& log, const std::string& tag) {
  Probe::Register(tw.world().Registry());
  return tw.Add<Probe>(n, [&](Probe& p) {
    p.log = &log;
    p.tag = tag;
  });
}
}  // namespace

TEST(World, HooksRunInOrderAndRemovalWaitsForTheEndOfTheFrame) {
  Log_ log;  // outlives the world, whose removal hooks still write to it
  TestWorld tw;
  Node* n = tw.world().CreateNode("A");
  AddProbe(tw, n, log, "a");
  tw.world().Frame();
  EXPECT_EQ(log, (Log_{"a:created", "a:enabled", "a:started", "a:update", "a:after"}));

  log.clear();
  NodeHandle h = n->Handle();
  n->SetActive(false);
  tw.world().Frame();  // an inactive node gets no update
  n->SetActive(true);
  n->Remove();
  EXPECT_TRUE(h);  // still there until the frame ends
  tw.world().Frame();
  // The second activation gives "enabled" but no second "started", and the removed node gets no
  // update in the frame that follows.
  EXPECT_EQ(log, (Log_{"a:disabled", "a:enabled", "a:disabled", "a:removed"}));
  EXPECT_FALSE(h);
  EXPECT_EQ(tw.world().LiveNodeCount(), 0u);
}

TEST(World, AFreedSlotReusedByANewNodeLeavesOldHandlesEmpty) {
  TestWorld tw;
  Node* a = tw.world().CreateNode("A");
  NodeHandle old = a->Handle();
  a->Remove();
  tw.world().FlushRemovals();
  Node* b = tw.world().CreateNode("B");
  // Both nodes use the same slot, so the slot number alone cannot tell them apart; the old handle
  // must still come back null instead of reaching B.
  EXPECT_EQ(b->Handle().slot, old.slot);
  EXPECT_EQ(old.Get(), nullptr);
}

TEST(World, AnErrorInAHookIsLoggedAndTheNextFrameRuns) {
  Log_ log;  // outlives the world, whose removal hooks still write to it
  TestWorld tw;
  Node* n = tw.world().CreateNode("Bad");
  AddProbe(tw, n, log, "p")->throwOnUpdate = true;
  tw.world().RunFrames(2);
  // Two frames give two "after" entries: a throw in Update skips neither the same component's
  // AfterUpdate nor the next frame.
  EXPECT_EQ(std::count(log.begin(), log.end(), "p:after"), 2);
  ASSERT_FALSE(tw.ErrorLines().empty());
  EXPECT_EQ(tw.ErrorLines()[0], "Error in Probe.Update on Bad: boom");
}

TEST(World, SiblingIndicesMoveAndClamp) {
  TestWorld tw;
  Node* p = tw.world().CreateNode("P");
  Node* a = tw.world().CreateNode("a", p);
  Node* b = tw.world().CreateNode("b", p);
  Node* c = tw.world().CreateNode("c", p);
  c->SetSiblingIndex(0);
  // The order goes from a, b, c to c, a, b with the first call, then to c, b, a with this one.
  a->SetSiblingIndex(9);  // past the last: becomes the last
  EXPECT_EQ(p->Child(0), c);
  EXPECT_EQ(p->Child(1), b);
  EXPECT_EQ(p->Child(2), a);
}

TEST(World, SettingOneSideKeepsTheOtherAndTheAnchors) {
  TestWorld tw;
  Node* p = tw.world().CreateNode("P");
  p->Geo().sizeDelta = {400, 300};
  Node* stretch = tw.world().CreateNode("S", p);
  stretch->Geo().anchorMin = {0, 0};
  stretch->Geo().anchorMax = {1, 0};
  stretch->Geo().sizeDelta = {-20, 50};
  stretch->SetHeight(120);
  // The anchors span the parent's full width, so the width is 400 - 20 = 380. Vertically they
  // coincide, so the height is the size delta itself.
  EXPECT_FLOAT_EQ(stretch->Width(), 380);
  EXPECT_FLOAT_EQ(stretch->Height(), 120);
  // Needs a size delta of 200 - 400 = -200, since the anchors stay put. That is why a 600 wide
  // parent later gives 600 - 200 = 400.
  stretch->SetWidth(200);
  EXPECT_FLOAT_EQ(stretch->Height(), 120);
  EXPECT_EQ(stretch->Geo().anchorMax.x, 1);
  p->Geo().sizeDelta = {600, 300};  // still stretches with its parent
  EXPECT_FLOAT_EQ(stretch->Width(), 400);
}

TEST(World, CloneRemapsReferencesIntoTheCopy) {
  TestWorld tw;
  Probe::Register(tw.world().Registry());
  Node* tmpl = tw.world().CreateTemplateRoot("T");
  Node* inner = tw.world().CreateNode("Inner", tmpl);
  Node* outside = tw.world().CreateNode("Outside");
  auto* rootProbe = tmpl->AddComponent<Probe>();
  auto* innerProbe = inner->AddComponent<Probe>();
  rootProbe->other = inner->Handle();
  rootProbe->peer = Ref<Probe>(innerProbe);
  innerProbe->other = outside->Handle();  // a reference out of the template stays as it is
  tmpl->Geo().position = {50, 60};
  tmpl->Geo().rotation = 30;

  Node* parent = tw.world().CreateNode("Parent");
  // Takes index 0, so the copy must be appended at index 1.
  tw.world().CreateNode("First", parent);
  Node* copy = CloneTemplate(Template{tmpl->Handle()}, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->SiblingIndex(), 1);
  // The template root's position of 50, 60 and rotation of 30 are not carried over to the copy.
  EXPECT_EQ(copy->Geo().position, (Vec2{0, 0}));
  EXPECT_EQ(copy->Geo().rotation, 0);
  auto* copiedRoot = copy->GetComponent<Probe>();
  Node* copiedInner = copy->Child(0);
  EXPECT_EQ(copiedRoot->other.Get(), copiedInner);
  EXPECT_EQ(copiedRoot->peer.Get(), copiedInner->GetComponent<Probe>());
  EXPECT_EQ(copiedInner->GetComponent<Probe>()->other.Get(), outside);
  // The template itself stays inert and untouched.
  EXPECT_EQ(rootProbe->other.Get(), inner);
}

TEST(World, HitTestIsTopMostFirstAndHonoursTheCatchFlagAndMasks) {
  TestWorld tw;
  Node* root = tw.world().CreateNode("Root");
  root->Geo().anchorMin = {0, 0};
  root->Geo().anchorMax = {1, 1};
  root->Geo().sizeDelta = {0, 0};
  auto box = [&](const std::string& name, Node* parent, bool catches) {
    Node* n = tw.world().CreateNode(name, parent);
    n->Geo().sizeDelta = {200, 200};
    n->AddComponent<Image>()->catchesPointer = catches;
    return n;
  };
  Node* back = box("Back", root, true);
  Node* ghost = box("Ghost", root, false);
  Node* front = box("Front", root, true);
  Node* clip = box("Clip", root, true);
  // Boxes reach 100 from their centre, so a shift of 500 keeps this one away from the point tested
  // first.
  clip->Geo().position = {500, 0};
  clip->AddComponent<Mask>();
  Node* outside = box("Outside", clip, true);
  outside->Geo().position = {0, 300};  // lies outside its mask
  Vec2 centre = back->ScreenCenter();
  auto hits = tw.world().Events().HitTest(centre);
  // Later siblings lie on top, so Front comes before Back. Ghost covers the same point but does
  // not catch the pointer.
  EXPECT_EQ(hits, (std::vector<Node*>{front, back}));
  (void)ghost;
  EXPECT_TRUE(tw.world().Events().HitTest(outside->ScreenCenter()).empty());
}

TEST(World, DelayedCallsRunAfterTheirDelayUnlessTheComponentIsGone) {
  Log_ log;
  TestWorld tw;
  Probe::Register(tw.world().Registry());
  Probe* kept = AddProbe(tw, tw.world().CreateNode("Kept"), log, "k");
  Node* goneNode = tw.world().CreateNode("Gone");
  Probe* gone = AddProbe(tw, goneNode, log, "g");
  kept->Invoke("Ping", 0.5f);
  gone->Invoke("Ping", 0.5f);
  // Removed while its call is still pending; the call must then be dropped.
  goneNode->Remove();
  tw.world().RunSeconds(0.4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "k:ping"), 0);
  // 0.4 s and 0.2 s pass the 0.5 s delay, and the call fires once.
  tw.world().RunSeconds(0.2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "k:ping"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "g:ping"), 0);
}

TEST(World, AComponentEnabledDuringAnUpdateStartsBeforeTheFrameIsDrawn) {
  struct Activator : Component {
    NodeHandle target;
    void Update() override {
      if (Node* t = target.Get()) t->SetActive(true);
    }
  };
  struct Recorder : Renderer {
    Log_* log;
    void Draw(World&) override { log->push_back("draw"); }
  };
  Log_ log;
  TestWorld tw;
  Node* hidden = tw.world().CreateNode("Hidden");
  hidden->InitActive(false);
  AddProbe(tw, hidden, log, "p");
  tw.world().CreateNode("Switch")->AddComponent<Activator>()->target = hidden->Handle();
  Recorder renderer;
  renderer.log = &log;
  tw.world().SetRenderer(&renderer);
  tw.world().Frame();
  // The renderer is declared after the world and so is destroyed first; clearing it leaves the
  // world no dangling pointer.
  tw.world().SetRenderer(nullptr);
  // The node started in the frame that activated it, but its own Update did not run before the
  // draw.
  EXPECT_EQ(log, (Log_{"p:created", "p:enabled", "p:started", "draw"}));
}
