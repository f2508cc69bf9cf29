/*
 * Covers requesting an archive without blocking: a request is polled until it is done, then holds
 * either an archive or an error text. The tests pin down when two requests share one archive and
 * when the file is opened anew, which depends on the path, the version and whether the earlier
 * archive is still loaded. The zip exists only after a test calls WriteArchive, so a test can also
 * request a path with nothing behind it.
 */
#include "platform/ArchiveLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "AudioTestFiles.h"

namespace {

using platform::ArchiveLoader;
using platform::ArchiveRequest;
using platform::SoundArchive;
using testing::HasSubstr;

// Polls as the app does once a frame. The deadline only keeps a broken loader from
// hanging the run.
bool WaitDone(const ArchiveRequest& request) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.IsDone();
}

class ArchiveLoaderTest : public testing::Test {
 protected:
  void WriteArchive() { audiotest::WriteZip(path, {{"sfx/correct.wav", audiotest::Fixture("tone.wav")}}); }

  // Requests and waits; the archive, or nullptr with the failure reported.
  std::shared_ptr<SoundArchive> Load(int version) {
    const auto request = loader.Request(path, version);
    if (!WaitDone(*request)) {
      ADD_FAILURE() << "request never finished";
      return nullptr;
    }
    EXPECT_EQ(request->Error(), "");
    return request->Archive();
  }

  // Order matters here: path is built from dir, and destruction runs backwards, so the loader is
  // gone before the folder and its zip are deleted.
  audiotest::TempDir dir;
  std::string path = dir.File("sounds.zip");
  ArchiveLoader loader;
};

TEST_F(ArchiveLoaderTest, MissingFileFailsNamingThePathThenOpensOnceItExists) {
  const auto request = loader.Request(path, 1);
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_EQ(request->Archive(), nullptr);
  EXPECT_THAT(request->Error(), HasSubstr(path));
  EXPECT_THAT(request->Error(), HasSubstr("No such file"));

  // The same path and version that just failed are requested again, so a loader that remembered
  // the failure would not pass.
  WriteArchive();
  const auto archive = Load(1);
  ASSERT_NE(archive, nullptr);
  EXPECT_NE(archive->GetClip("correct"), nullptr) << archive->LastError();
}

TEST_F(ArchiveLoaderTest, SamePathAndVersionShareOneArchive) {
  WriteArchive();
  const auto first = loader.Request(path, 1);
  // Made without waiting for the first request, so it has to join an opening that may still be
  // under way instead of starting a second one.
  const auto whileOpening = loader.Request(path, 1);
  ASSERT_TRUE(WaitDone(*first) && WaitDone(*whileOpening));
  ASSERT_NE(first->Archive(), nullptr) << first->Error();
  EXPECT_EQ(whileOpening->Archive(), first->Archive());

  const auto later = loader.Request(path, 1);
  EXPECT_TRUE(later->IsDone()) << "a loaded archive should be handed over at once";
  EXPECT_EQ(later->Archive(), first->Archive());
}

TEST_F(ArchiveLoaderTest, AnotherVersionOpensTheFileAnew) {
  WriteArchive();
  const auto one = Load(1);
  const auto two = Load(2);
  ASSERT_TRUE(one && two);
  EXPECT_NE(one, two);
  EXPECT_TRUE(one->IsLoaded());
  // Both versions are still held, so asking for version 1 must find the earlier archive even
  // though version 2 was opened after it.
  EXPECT_EQ(Load(1), one);
}

TEST_F(ArchiveLoaderTest, UnloadedArchiveIsOpenedAgain) {
  WriteArchive();
  const std::pair<const char*, std::function<void(SoundArchive&)>> unloads[] = {
      {"through the loader", [this](SoundArchive& archive) { loader.Unload(archive); }},
      {"directly", [](SoundArchive& archive) { archive.Unload(); }}};
  for (const auto& [how, unload] : unloads) {
    SCOPED_TRACE(how);
    const auto old = Load(1);
    ASSERT_NE(old, nullptr);
    const auto clip = old->GetClip("correct");
    ASSERT_NE(clip, nullptr) << old->LastError();
    unload(*old);
    EXPECT_FALSE(clip->loaded);

    const auto reopened = Load(1);
    ASSERT_NE(reopened, nullptr);
    // The old archive is still held at this point, so the new one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(reopened, old);
    EXPECT_TRUE(reopened->IsLoaded());
    EXPECT_NE(reopened->GetClip("correct"), nullptr);
    // Leaves nothing loaded for version 1, so the next way of unloading starts from a fresh
    // opening.
    loader.Unload(*reopened);
  }
}

}  // namespace
