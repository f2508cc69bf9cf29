/*
 * Drives coroutine routines through a test world frame by frame and checks when they advance and
 * when they end. Main passes through each kind of wait in turn and records a step after each one,
 * so the last recorded step tells which wait it is held at. A guard local to Main sets a flag when
 * the coroutine frame is destroyed, which shows the cleanup whether the routine finishes or is cut
 * short.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/Component.h"
#include "platform/Routine.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// Its destructor runs when the coroutine frame dies, at the normal end or while suspended at a
// wait.
struct Guard {
  bool* flag;
  ~Guard() { *flag = true; }
};

struct Runner : Component {
  std::vector<std::string> steps;
  bool ready = false;
  bool cleaned = false;
  bool startMain = false;
  void OnStarted() override {
    if (startMain) StartRoutine(Main());
  }

  Routine Child() {
    steps.push_back("child");
    co_await NextFrame{};
    steps.push_back("child done");
  }
  Routine Main() {
    Guard g{&cleaned};
    steps.push_back("start");
    co_await NextFrame{};
    steps.push_back("frame");
    co_await WaitSeconds{0.5};
    steps.push_back("seconds");
    // Kept as a local in the coroutine frame, so it lives as long as the wait that calls it.
    auto isReady = [this] { return ready; };
    co_await WaitUntil(isReady);
    steps.push_back("until");
    Routine child = Child();
    co_await child;
    steps.push_back("end");
  }
  Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("bad step");
  }
};
}  // namespace

TEST(Routine, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
  TestWorld tw;
  auto* r = tw.world().CreateNode("R")->AddComponent<Runner>();
  r->startMain = true;
  tw.world().Frame();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"start"}));  // started in this frame: waits for the next
  tw.world().Frame();
  EXPECT_EQ(r->steps.back(), "frame");
  tw.world().RunSeconds(0.25);
  EXPECT_EQ(r->steps.back(), "frame");
  // 0.25 s and 0.3 s add up to 0.55 s, past the 0.5 s wait.
  tw.world().RunSeconds(0.3);
  EXPECT_EQ(r->steps.back(), "seconds");
  tw.world().RunFrames(3);
  EXPECT_EQ(r->steps.back(), "seconds");
  r->ready = true;
  tw.world().Frame();
  EXPECT_EQ(r->steps.back(), "child");
  // The child finishes and its parent resumes within this one frame, so "child done" and "end"
  // arrive together.
  tw.world().Frame();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"start", "frame", "seconds", "until", "child", "child done", "end"}));
  EXPECT_TRUE(r->cleaned);
  EXPECT_EQ(r->RunningRoutineCount(), 0);
}

TEST(Routine, EndsWithoutTouchingItsOwnerWhenTheNodeGoesOrIsDeactivated) {
  TestWorld tw;
  Node* n = tw.world().CreateNode("R");
  auto* r = n->AddComponent<Runner>();
  r->StartRoutine(r->Main());
  // Readable after SetActive(false), which leaves the component alive; it is not read again after
  // Remove.
  bool* cleaned = &r->cleaned;
  EXPECT_FALSE(*cleaned);
  n->SetActive(false);
  EXPECT_TRUE(*cleaned);  // the frame was destroyed and its guard ran
  n->SetActive(true);
  r->cleaned = false;
  r->StartRoutine(r->Main());
  n->Remove();
  tw.world().RunFrames(3);  // must not resume into the removed component
  EXPECT_EQ(tw.world().LiveNodeCount(), 0u);
}

TEST(Routine, AnErrorIsLoggedAndTheNextFrameRuns) {
  TestWorld tw;
  auto* r = tw.world().CreateNode("R")->AddComponent<Runner>();
  r->StartRoutine(r->Throws());
  tw.world().RunFrames(3);
  // One line after three frames: the failed routine is dropped and not resumed.
  ASSERT_EQ(tw.ErrorLines().size(), 1u);
  EXPECT_EQ(tw.ErrorLines()[0], "Error in routine on R: bad step");
  EXPECT_EQ(r->RunningRoutineCount(), 0);
}

TEST(Routine, StopAllEndsEveryRoutineOfTheComponent) {
  TestWorld tw;
  auto* r = tw.world().CreateNode("R")->AddComponent<Runner>();
  r->StartRoutine(r->Main());
  r->StartRoutine(r->Main());
  EXPECT_EQ(r->RunningRoutineCount(), 2);
  r->StopAllRoutines();
  EXPECT_EQ(r->RunningRoutineCount(), 0);
  // Both routines share this flag, so it proves only that one guard ran; the count of 0 covers
  // both.
  EXPECT_TRUE(r->cleaned);
}
