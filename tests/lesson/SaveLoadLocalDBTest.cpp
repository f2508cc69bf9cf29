/*
 * The lesson store holds the pictures and the sound archive, and lets one routine at a time grow a
 * layout box. These tests drive growths from separate screen nodes and follow the store's running
 * flag from frame to frame. The flag is shared state: a growth that finds it set waits, and the
 * one that holds it clears it a frame later. The remaining tests cover the single instance, the
 * loading of the archive, exact picture names and what disabling the store releases.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Component.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
// Runs a growth as its own routine, as an exercise screen does.
struct Grower : Component {
  // The routine is started on this component and not on the store, so it belongs to the screen's
  // node and is affected when that node is removed halfway.
  void Grow(NodeHandle box, float amount) { StartRoutine(SaveLoadLocalDB::Instance()->AddHeightToLayoutBox(box, amount)); }
};

struct StoreFixture {
  TestWorld tw;
  SaveLoadLocalDB* store = nullptr;
  Node* content = nullptr;

  // Only the two pictures are written here. The archive is merely named, so a test that needs
  // clips has to write one itself.
  explicit StoreFixture(const std::string& bundle = "sounds.zip") {
    tw.WritePng("pics/apple.png", 4, 4);
    tw.WritePng("pics/Ball.png", 4, 4);
    store = tw.Add<SaveLoadLocalDB>(tw.world().CreateNode("Store"), [&](SaveLoadLocalDB& s) {
      s.mainspriteName = "pics";
      s.soundBundleName = bundle;
    });
    content = tw.world().CreateNode("Content");
    // The starting height of 100 is the base of the sums in the tests below.
    content->Geo().sizeDelta = {500, 100};
  }
  Grower* NewScreen(const std::string& name) { return tw.world().CreateNode(name)->AddComponent<Grower>(); }
};
}  // namespace

TEST(LessonStore, TwoGrowthsOfOneContentInOneFrameLandOneAfterTheOther) {
  StoreFixture f;
  f.NewScreen("A")->Grow(f.content->Handle(), 910);
  f.NewScreen("B")->Grow(f.content->Handle(), 500);
  // 100 + 910 = 1010 at once; the next frame adds the waiting 500 and gives 1510. Had the two run
  // together, one could have overwritten the other's result.
  EXPECT_FLOAT_EQ(f.content->Height(), 1010);  // the first lands at once, the second waits
  EXPECT_TRUE(f.store->isCoroutineRunning);
  f.tw.world().Frame();  // the first clears the flag, then the second goes on
  EXPECT_FLOAT_EQ(f.content->Height(), 1510);
  EXPECT_FLOAT_EQ(f.content->Width(), 500);
  // The flag is up again because the second growth now holds it, and it takes one more frame to
  // fall.
  EXPECT_TRUE(f.store->isCoroutineRunning);
  f.tw.world().Frame();
  EXPECT_FALSE(f.store->isCoroutineRunning);
}

TEST(LessonStore, AGrowthOfAnAbsentNodeLogsAndHoldsTheFlagForOneFrameOnly) {
  StoreFixture f;
  // Even with no box to grow, the routine takes the flag, so the screen after it has to wait its
  // turn. Two frames later its 40 has arrived: 100 + 40 = 140.
  f.NewScreen("A")->Grow(NodeHandle{}, 100);
  f.NewScreen("B")->Grow(f.content->Handle(), 40);
  EXPECT_EQ(f.tw.ErrorLines(), (std::vector<std::string>{"LayoutBox component not found!"}));
  f.tw.world().RunFrames(2);
  EXPECT_FLOAT_EQ(f.content->Height(), 140);
}

TEST(LessonStore, AScreenRemovedMidGrowthBlocksNobody) {
  StoreFixture f;
  Grower* a = f.NewScreen("A");
  a->Grow(f.content->Handle(), 10);
  // The routine ends with its node before it could clear the flag in the ordinary way, so the flag
  // has to be released by the removal. Otherwise later growths would wait for good.
  a->GetNode().Remove();  // goes at the end of this frame, while it holds the flag
  f.tw.world().Frame();
  EXPECT_FALSE(f.store->isCoroutineRunning);
  f.NewScreen("B")->Grow(f.content->Handle(), 5);
  // 100 + 10 + 5: the removed screen's growth had already landed and is kept.
  EXPECT_FLOAT_EQ(f.content->Height(), 115);
}

TEST(LessonStore, ImmediateGrowthIgnoresTheFlag) {
  StoreFixture f;
  // Set by hand to imitate a growth in progress. The direct function neither waits for the flag
  // nor needs a frame.
  f.store->isCoroutineRunning = true;
  f.store->AddHeightToLayoutBoxFunction(f.content->Handle(), 25);
  EXPECT_FLOAT_EQ(f.content->Height(), 125);
  f.store->AddHeightToLayoutBoxFunction(NodeHandle{}, 25);
  EXPECT_EQ(f.tw.ErrorLines(), (std::vector<std::string>{"LayoutBox component not found!"}));
}

TEST(LessonStore, ASecondStoreRemovesItselfAndTheFirstStays) {
  StoreFixture f;
  Node* second = f.tw.world().CreateNode("Second");
  second->AddComponent<SaveLoadLocalDB>();
  // The handle is taken before the frame because the node pointer must not be used once the node
  // is gone; the handle turns empty instead.
  NodeHandle handle = second->Handle();
  EXPECT_TRUE(second->IsRemovalQueued());
  f.tw.world().Frame();
  EXPECT_FALSE(handle);
  EXPECT_EQ(SaveLoadLocalDB::Instance(), f.store);
  EXPECT_TRUE(f.tw.ErrorLines().empty());
}

TEST(LessonStore, NoStoreLogsItsMessage) {
  TestWorld tw;
  // Asking for the instance when there is none returns null and logs, so the call itself leaves a
  // line in the log.
  EXPECT_EQ(SaveLoadLocalDB::Instance(), nullptr);
  EXPECT_EQ(tw.ErrorLines(), (std::vector<std::string>{"SaveLoadLocalDB _instance is null"}));
}

TEST(LessonStore, AMissingSoundArchiveLogsItsName) {
  StoreFixture f("missing.zip");
  // The failure is waited for frame by frame instead of being expected as soon as the store
  // exists.
  f.tw.RunUntil([&] { return !f.tw.ErrorLines().empty(); });
  EXPECT_EQ(f.tw.ErrorLines(), (std::vector<std::string>{"Failed to load bundle: missing.zip"}));
  EXPECT_EQ(f.store->soundBundle, nullptr);
}

TEST(LessonStore, ARealArchiveYieldsItsClipsByNameAndDisablingReleasesEverything) {
  TestWorld tw;
  tw.WritePng("pics/apple.png", 4, 4);
  // The archive is written below raw/, while the store is given the bare file name.
  tw.WriteClipArchive("raw/sounds.zip", {"apple", "ball"});
  auto* store = tw.Add<SaveLoadLocalDB>(tw.world().CreateNode("Store"), [](SaveLoadLocalDB& s) {
    s.mainspriteName = "pics";
    s.soundBundleName = "sounds.zip";
  });
  tw.RunUntil([&] { return store->soundBundle != nullptr; });
  ASSERT_NE(store->soundBundle, nullptr);
  // The clip and the picture are held across the disabling below, so that the test can see them
  // marked as unloaded and released even though the store has dropped them.
  ClipPtr apple = store->soundBundle->GetClip("apple");
  ASSERT_NE(apple, nullptr);
  EXPECT_NEAR(apple->LengthSeconds(), 0.25, 0.01);
  EXPECT_EQ(store->soundBundle->GetClip("Apple"), nullptr);
  PicturePtr pic = store->GetSpriteByName("apple");
  ASSERT_NE(pic, nullptr);

  store->GetNode().SetActive(false);
  EXPECT_EQ(store->soundBundle, nullptr);
  EXPECT_FALSE(store->spritesList.has_value());
  EXPECT_EQ(store->GetSpriteByName("apple"), nullptr);
  EXPECT_FALSE(apple->loaded);
  EXPECT_TRUE(pic->released);
  store->GetNode().SetActive(true);  // enabled again: nothing comes back
  // A second disabling finds nothing left to release and must pass without a log line.
  store->GetNode().SetActive(false);
  EXPECT_EQ(store->GetSpriteByName("apple"), nullptr);
  EXPECT_TRUE(tw.ErrorLines().empty());
}

TEST(LessonStore, PictureLookUpIsExactAndCaseSensitive) {
  StoreFixture f;
  ASSERT_TRUE(f.store->spritesList.has_value());
  EXPECT_EQ(f.store->spritesList->size(), 2u);
  EXPECT_NE(f.store->GetSpriteByName("Ball"), nullptr);
  EXPECT_EQ(f.store->GetSpriteByName("ball"), nullptr);
  EXPECT_EQ(f.store->GetSpriteByName("Apple"), nullptr);
  // The name is not trimmed, so a trailing space is enough to miss the picture.
  EXPECT_EQ(f.store->GetSpriteByName("apple "), nullptr);
  ASSERT_NE(f.store->GetSpriteByName("apple"), nullptr);
  EXPECT_EQ(f.store->GetSpriteByName("apple")->name, "apple");
}
