/*
 * Exercises one open archive: how entry names become clip names, when clips are decoded, and what
 * remains after Unload. Each test starts from the zip that SetUp writes, opens it and asks for
 * clips by bare name. GetClip reports trouble by returning null and leaving the reason in
 * LastError, so the tests read the two together.
 */
#include "platform/SoundArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioTestFiles.h"

namespace {

using audiotest::Bytes;
using audiotest::Fixture;
using platform::SoundArchive;
using testing::ElementsAre;
using testing::HasSubstr;

class SoundArchiveTest : public testing::Test {
 protected:
  // The order of entries is part of the test: sfx/correct.wav and extra/correct.ogg both reduce to
  // "correct", and the WAV comes first. The folder entry must yield no clip name at all.
  void SetUp() override {
    audiotest::WriteZip(path, {{"sfx/", {}},
                               {"sfx/correct.wav", Fixture("tone.wav")},
                               {"voice/hello.ogg", Fixture("tone.ogg")},
                               {"sfx/broken.wav", Fixture("corrupt.wav")},
                               {"extra/correct.ogg", Fixture("tone.ogg")}});
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed opening
  // therefore returns null, and each caller has to stop on that itself.
  std::unique_ptr<SoundArchive> OpenArchive() {
    std::string error;
    auto archive = SoundArchive::Open(path, error);
    EXPECT_NE(archive, nullptr) << error;
    return archive;
  }

  audiotest::TempDir dir;
  std::string path = dir.File("sounds.zip");
};

TEST_F(SoundArchiveTest, NamesClipsByFileNameAndTheFirstOfTwoWins) {
  const auto archive = OpenArchive();
  ASSERT_NE(archive, nullptr);
  // "broken" is listed although it cannot be decoded, so a listed name is no promise that GetClip
  // will succeed.
  EXPECT_THAT(archive->ClipNames(), ElementsAre("correct", "hello", "broken"));
  const auto correct = archive->GetClip("correct");
  ASSERT_NE(correct, nullptr) << archive->LastError();
  EXPECT_EQ(correct->channels, 2) << "the later Ogg entry (mono) was used";
}

TEST_F(SoundArchiveTest, DecodesOnFirstRequestAndKeepsTheClip) {
  const auto archive = OpenArchive();
  ASSERT_NE(archive, nullptr);
  const auto hello = archive->GetClip("hello");
  ASSERT_NE(hello, nullptr) << archive->LastError();
  EXPECT_EQ(hello->name, "hello");
  EXPECT_EQ(hello->sampleRate, 22050);
  EXPECT_EQ(hello->FrameCount(), 4410u);
  // Compares pointers, not contents: a second request must give the very same clip, not a fresh
  // decoding.
  EXPECT_EQ(archive->GetClip("hello"), hello);
  EXPECT_EQ(archive->LastError(), "");
}

TEST_F(SoundArchiveTest, UnknownOrUndecodableClipGivesNothingAndSaysWhy) {
  const auto archive = OpenArchive();
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->GetClip("missing"), nullptr);
  EXPECT_THAT(archive->LastError(), HasSubstr("missing"));
  for (int attempt = 0; attempt < 2; ++attempt) {  // the failure is remembered, not lost
    EXPECT_EQ(archive->GetClip("broken"), nullptr);
    EXPECT_THAT(archive->LastError(), HasSubstr("sfx/broken.wav"));
  }
  // A good request after a failed one must also clear the earlier error text.
  EXPECT_NE(archive->GetClip("hello"), nullptr);
  EXPECT_EQ(archive->LastError(), "");
}

TEST_F(SoundArchiveTest, UnloadMarksHandedOutClipsAndStopsGivingClips) {
  const auto archive = OpenArchive();
  ASSERT_NE(archive, nullptr);
  const auto correct = archive->GetClip("correct");
  const auto hello = archive->GetClip("hello");
  ASSERT_TRUE(correct && hello);
  archive->Unload();
  EXPECT_FALSE(correct->loaded);
  EXPECT_FALSE(hello->loaded);
  EXPECT_FALSE(archive->IsLoaded());
  // This clip had already been decoded, so an unloaded archive must not answer from the clips it
  // kept.
  EXPECT_EQ(archive->GetClip("correct"), nullptr);
  EXPECT_EQ(archive->GetClip("broken"), nullptr);
  EXPECT_THAT(archive->ClipNames(), testing::IsEmpty());
}

// PCM with a flipped byte is still valid PCM: only the zip's checksum can tell.
TEST_F(SoundArchiveTest, DamagedEntryIsRefusedNotPlayed) {
  const Bytes wav = Fixture("tone.wav");
  // Replaces the zip from SetUp, because WriteZip truncates an existing file.
  audiotest::WriteZip(path, {{"correct.wav", wav}});
  Bytes zip = audiotest::ReadFile(path);
  const auto at = std::search(zip.begin(), zip.end(), wav.begin(), wav.end());
  ASSERT_NE(at, zip.end());
  // The middle of the entry lies among the samples, so the WAV header and the zip's own directory
  // stay intact. The archive still opens, and the damage shows only when the clip is read.
  at[wav.size() / 2] ^= 0x5A;
  audiotest::WriteFile(path, zip);

  const auto archive = OpenArchive();
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->GetClip("correct"), nullptr);
  EXPECT_THAT(archive->LastError(), HasSubstr("correct.wav"));
}

TEST_F(SoundArchiveTest, OpenFailureNamesThePathAndReason) {
  const std::string notZip = dir.File("not-a-zip.zip");
  audiotest::WriteFile(notZip, Fixture("tone.wav"));
  // The second file exists and can be read but holds a WAV, which separates a missing file from
  // one of the wrong kind.
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{dir.File("absent.zip"), "No such file"}, {notZip, "Not a zip archive"}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(SoundArchive::Open(c.path, error), nullptr);
    EXPECT_THAT(error, HasSubstr(c.path));
    EXPECT_THAT(error, HasSubstr(c.reason));
  }
}

}  // namespace
