/*
 * Checks the real content folder, whose path is set at build time, instead of a scratch one. Each
 * lesson's word list is read with the app's own reader, and the names it gives are then looked up
 * among the catalogue's pictures and the archive's clips.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/SoundArchive.h"
#include "vocabulary/WordListFile.h"

namespace {
const std::filesystem::path kContent = WG_CONTENT_DIR;

// A list that cannot be read comes back empty, which the check for at least 12 words then reports.
std::vector<vocabulary::Word> ReadShipped(const std::string& lesson) {
  std::ifstream in(kContent / "lessons" / lesson / "words.bytes", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return vocabulary::ReadWordList(bytes).value_or(std::vector<vocabulary::Word>{});
}
}  // namespace

// Every word of the sample lessons has its texts, its picture in the catalogue and its clips
// in the sound archive (an absent example clip name means the word's clip serves).
TEST(ShippedWordLists, EveryNameAWordListGivesIsThere) {
  std::string error;
  auto archive = platform::SoundArchive::Open((kContent / "raw" / "pronunciations.zip").string(), error);
  ASSERT_NE(archive, nullptr) << error;
  std::vector<std::string> names = archive->ClipNames();
  const std::set<std::string> clips(names.begin(), names.end());
  for (const char* lesson : {"01-first-words", "02-home-and-school"}) {
    std::vector<vocabulary::Word> words = ReadShipped(lesson);
    EXPECT_GE(words.size(), 12u) << lesson;
    int withoutExampleClip = 0;
    for (const vocabulary::Word& w : words) {
      const std::string id = std::string(lesson) + " " + w.englishWord.value_or("?");
      // Both an absent and an empty text fail here, and the id tells which lesson and word is at
      // fault.
      for (const auto* text : {&w.englishWord, &w.arabicWord, &w.englishExample, &w.arabicExample, &w.spriteName})
        EXPECT_TRUE(*text && !(*text)->empty()) << id;
      EXPECT_TRUE(std::filesystem::exists(kContent / "pictures" / "catalogue" / (w.spriteName.value_or("") + ".png"))) << id;
      // An ASSERT because the next line reads the value. A failure ends the whole test, not just
      // this word.
      ASSERT_TRUE(w.word_SoundClipName) << id;
      EXPECT_TRUE(clips.count(*w.word_SoundClipName)) << id;
      if (w.example_SoundClipName)
        EXPECT_TRUE(clips.count(*w.example_SoundClipName)) << id;
      else
        ++withoutExampleClip;
    }
    // The sample lessons must keep at least one word without an example clip name, so that the
    // fallback has real data behind it.
    EXPECT_GT(withoutExampleClip, 0) << lesson << ": no word exercises the example clip fallback";
  }
}
