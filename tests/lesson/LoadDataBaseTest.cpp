/*
 * Word lists are written to bytes with the vocabulary writer and read back through the lesson
 * store, which must return equal words and keep no copy between calls.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/nrbf/NrbfReader.h"
#include "vocabulary/WordListFile.h"

using testing_support::TestWorld;
using vocabulary::Word;

namespace {
platform::TextResourcePtr Resource(const std::vector<std::uint8_t>& bytes) {
  auto r = std::make_shared<platform::TextResource>();
  r->name = "lessons/one/words";
  r->bytes.assign(bytes.begin(), bytes.end());
  return r;
}
}  // namespace

TEST(LessonStoreWordList, ReadsTheFileAfreshOnEveryCall) {
  TestWorld tw;
  auto* store = tw.Add<SaveLoadLocalDB>(tw.world().CreateNode("Store"), [](SaveLoadLocalDB&) {});
  // The second word is left at its defaults, so empty fields have to survive the round trip as
  // well.
  const std::vector<Word> words = {Word{"book", "كتاب", "This is my book.", "هذا كتابي.", "book", "book", std::nullopt},
                                   Word{}};
  platform::TextResourcePtr db = Resource(vocabulary::WriteWordList(words));
  EXPECT_EQ(store->LoadDataBase(db), words);
  db->bytes = std::string();  // the store keeps nothing of the first read
  EXPECT_THROW(store->LoadDataBase(db), platform::nrbf::ReadError);
  // A written list without words reads as an empty list, whereas a null resource gives no list at
  // all. Callers can tell the two apart.
  EXPECT_EQ(store->LoadDataBase(Resource(vocabulary::WriteWordList({}))), std::vector<Word>{});
  EXPECT_EQ(store->LoadDataBase(nullptr), std::nullopt);
}
