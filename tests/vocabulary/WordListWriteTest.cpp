// WriteWordList: Mono's record shape (byte-identical to the fixtures where the input
// determines the bytes), and round trips through ReadWordList.
#include <gtest/gtest.h>

#include <random>

#include "WordListTestUtil.h"
#include "platform/nrbf/NrbfReader.h"

namespace nrbf = platform::nrbf;
using vocabulary::ReadWordList;
using vocabulary::Word;
using vocabulary::WordListWriteOptions;
using vocabulary::WriteWordList;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The options that reproduce a fixture: its library name, _items length and _version.
WordListWriteOptions OptionsOf(const nrbf::Document& doc) {
  // Expects a document whose root is a word list with a non-null _items; the lookups below are
  // dereferenced without checks. The library name is found through the array's item type, which
  // carries the library id.
  WordListWriteOptions o;
  const auto& list = *doc.RootObject()->AsClass();
  o.version = static_cast<std::int32_t>(*std::get<nrbf::Primitive>(*list.Member("_version")).AsInt64());
  const auto& items = *doc.Get(std::get<nrbf::ObjectRef>(*list.Member("_items"))).AsArray();
  o.capacity = static_cast<std::int32_t>(items.length);
  o.libraryName = doc.FindLibrary(items.itemType.libraryId)->name;
  return o;
}

struct Case {
  std::string fixture;
  // Passed on to the writer and also shown in the printed case and the test name.
  bool shareEqualStrings;
  // gtest finds this by argument lookup and prints the fixture name instead of the struct's raw
  // bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.fixture << (c.shareEqualStrings ? " (shared)" : ""); }
};
// Not in the list: dev-shared-strings*, dev-large (they share strings by object identity,
// which a list of values cannot express; they are covered by round trips instead).

class ByteIdentical : public ::testing::TestWithParam<Case> {};

TEST_P(ByteIdentical, SameBytesAsMono) {
  const Bytes real = wordlist_test::Fixture(GetParam().fixture);
  const nrbf::Document doc = nrbf::Read(real);
  const auto words = ReadWordList(doc);
  ASSERT_TRUE(words.has_value());
  // Library name, capacity and version cannot be derived from the words, so they are taken from
  // the fixture before the words are written again.
  WordListWriteOptions options = OptionsOf(doc);
  options.shareEqualStrings = GetParam().shareEqualStrings;
  const Bytes mine = WriteWordList(*words, options);
  // Must stop the test when the sizes differ: mismatch below takes no end for the second range and
  // would run past it if the fixture were shorter.
  ASSERT_EQ(mine.size(), real.size());
  const auto diff = std::mismatch(mine.begin(), mine.end(), real.begin());
  EXPECT_TRUE(diff.first == mine.end()) << "first difference at offset " << (diff.first - mine.begin());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ByteIdentical,
    ::testing::Values(Case{"dev-basic", false}, Case{"dev-nulls-cap300", false}, Case{"dev-nulls-cap40", false},
                      Case{"dev-empty", false}, Case{"dev-empty-cap0", false}, Case{"dev-empty-cleared", false},
                      Case{"dev-other-assembly-name", false}, Case{"dev-other-assembly-name-signed", false},
                      Case{"dev-unicode-edge", false}),
    [](const auto& info) {
      std::string n = info.param.fixture + (info.param.shareEqualStrings ? "_shared" : "");
      for (auto& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Writer, DefaultsMatchAListBuiltByAdd) {
  // dev-basic: 3 words added to new List<Word>() -> capacity 4, _version 3, LessonData.
  const Bytes real = wordlist_test::Fixture("dev-basic");
  // Without options the writer must choose the same capacity, version and library name as the
  // fixture.
  EXPECT_EQ(WriteWordList(*ReadWordList(real)), real);
  const Bytes empty = wordlist_test::Fixture("dev-empty");
  EXPECT_EQ(WriteWordList({}), empty);
}

TEST(Writer, DefaultCapacityGrowsLikeListOfT) {
  // The capacity is 0 for no words, then 4, and doubles until the count fits: 5 words give 8, 9
  // give 16 and 100 give 128. The default _version equals the number of words, as one Add per word
  // would leave it.
  for (const auto& [count, capacity] : std::vector<std::pair<int, std::uint32_t>>{
           {0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {100, 128}, {20000, 32768}}) {
    const auto doc = nrbf::Read(WriteWordList(std::vector<Word>(static_cast<std::size_t>(count))));
    const auto& list = *doc.RootObject()->AsClass();
    EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(*list.Member("_items"))).AsArray()->length, capacity) << count;
    EXPECT_EQ(std::get<nrbf::Primitive>(*list.Member("_version")).AsInt64(), count);
  }
}

TEST(Writer, CapacityBelowCountIsRaised) {
  WordListWriteOptions o;
  // A capacity of 1 cannot hold three words, and honouring it would lose two of them or leave
  // _size larger than the array.
  o.capacity = 1;
  const auto words = std::vector<Word>(3, Word{"a", {}, {}, {}, {}, {}, {}});
  EXPECT_EQ(*ReadWordList(WriteWordList(words, o)), words);
}

TEST(Writer, EmptyStringsAreOneSharedObject) {
  const std::vector<Word> words(2, Word{"", "", "", "", "", "", ""});
  const auto doc = nrbf::Read(WriteWordList(words));
  int strings = 0;
  // AsString gives null for objects that are not strings, so the comparison adds 1 for each string
  // object. The fourteen empty fields must share one.
  for (const auto& o : doc.objects) strings += o.AsString() != nullptr;
  EXPECT_EQ(strings, 1);
  EXPECT_EQ(*ReadWordList(doc), words);
}

TEST(Writer, SharingEqualStringsIsOptional) {
  const std::vector<Word> words(3, Word{"dog", "كلب", std::nullopt, "dog", "", std::nullopt, "dog"});
  const auto count = [](const Bytes& b) {
    int n = 0;
    for (const auto& o : nrbf::Read(b).objects) n += o.AsString() != nullptr;
    return n;
  };
  WordListWriteOptions share;
  share.shareEqualStrings = true;
  const Bytes plain = WriteWordList(words);
  const Bytes shared = WriteWordList(words, share);
  // Each word has four non-empty texts, three times dog and one Arabic word. Unshared, that is 3 *
  // 4 objects plus one for the empty string, which is shared even then. With sharing, dog, the
  // Arabic word and the empty string remain.
  EXPECT_EQ(count(plain), 3 * 4 + 1);
  EXPECT_EQ(count(shared), 3);
  EXPECT_LT(shared.size(), plain.size());
  EXPECT_EQ(*ReadWordList(plain), words);
  EXPECT_EQ(*ReadWordList(shared), words);
}

TEST(Writer, RecordShape) {
  const std::vector<Word> words{Word{"a", {}, {}, {}, {}, {}, {}}, Word{}, Word{"b", {}, {}, {}, {}, {}, {}}};
  WordListWriteOptions o;
  // Leaves 297 empty slots behind the three words, which the array length must still count.
  o.capacity = 300;
  const auto doc = nrbf::Read(WriteWordList(words, o));
  EXPECT_EQ(doc.libraries.size(), 1u);
  EXPECT_EQ(doc.libraries[0].id, 2);
  const auto& root = *doc.RootObject();
  EXPECT_EQ(root.record, nrbf::RecordType::SystemClassWithMembersAndTypes);
  EXPECT_EQ(root.AsClass()->layout->name,
            "System.Collections.Generic.List`1[[Word, LessonData, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]");
  // Ids are part of the expected shape: list 1, library 2, array 3, then the words from 4 on. The
  // words get consecutive ids, so their strings must be numbered after them.
  const auto& items = *doc.Find(3)->AsArray();
  EXPECT_EQ(items.record, nrbf::RecordType::BinaryArray);
  EXPECT_EQ(items.length, 300u);
  // The first word carries the class layout and the later ones refer back to it, which keeps their
  // records short.
  EXPECT_EQ(doc.Find(4)->record, nrbf::RecordType::ClassWithMembersAndTypes);
  EXPECT_EQ(doc.Find(5)->record, nrbf::RecordType::ClassWithId);
  EXPECT_EQ(doc.Find(6)->record, nrbf::RecordType::ClassWithId);
}

// ---------------------------------------------------------------- round trips

std::string Repeat(std::string_view unit, std::size_t bytes) {
  // Gives exactly the asked number of bytes without splitting a unit, so the text stays valid
  // UTF-8. For a two-byte letter and 127 bytes it takes 63 letters and one x.
  std::string s;
  while (s.size() + unit.size() <= bytes) s += unit;
  while (s.size() < bytes) s += 'x';
  return s;
}

TEST(RoundTrip, EdgeTexts) {
  std::vector<Word> words;
  words.push_back(Word{});
  words.push_back(Word{"", "", "", "", "", "", ""});
  words.push_back(Word{"dog", "كَلْب", "The dog runs.", "يَرْكُضُ الكَلْبُ.", "img_dog", std::nullopt, ""});
  // The literals are split because a hex escape runs on over following hex digits: the b of bom
  // would otherwise become part of \xBF.
  words.push_back(Word{"🐶 👨‍👩‍👧‍👦 🇪🇬 👍🏽", "\xE2\x80\x8F" "كلب" "\xE2\x80\x8F", "\xEF\xBB\xBF" "bom", "line\r\nbreak\ttab",
                       "\\N", "\"quoted\", with comma", "é́ َّ"});
  // String lengths are stored with seven bits to a byte, so the prefix grows after 127, 16383 and
  // 2097151 bytes. The sizes lie on both sides of these limits.
  for (std::size_t n : {126u, 127u, 128u, 129u, 16382u, 16383u, 16384u, 16385u, 2097151u, 2097152u}) {
    words.push_back(Word{Repeat("a", n), Repeat("ب", n), Repeat("🐶", n), std::nullopt, std::string(n, 'z'), {}, {}});
  }
  for (bool share : {false, true}) {
    WordListWriteOptions o;
    o.shareEqualStrings = share;
    const auto back = ReadWordList(WriteWordList(words, o));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, words) << "share=" << share;
  }
}

TEST(RoundTrip, SeededRandomLists) {
  std::mt19937 rng(99);
  const std::vector<std::string> pieces{"", "a", "dog", "كلب", "🐶", "\n", " ", "\xD9\x8E", "long text with spaces"};
  for (int round = 0; round < 200; ++round) {
    std::vector<Word> words(rng() % 40);
    for (auto& w : words) {
      for (const auto& f : vocabulary::kWordFields) {
        // About a quarter of the fields stay absent. The others join up to three pieces, and
        // joining none gives an empty string, so null and empty both occur.
        if (rng() % 4 == 0) continue;  // absent
        std::string s;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) s += pieces[rng() % pieces.size()];
        w.*(f.member) = s;
      }
    }
    WordListWriteOptions o;
    o.shareEqualStrings = rng() % 2;
    // The capacity is at least the word count here, with up to 599 spare slots. In the other
    // rounds it stays unset and the writer picks it.
    if (rng() % 2) o.capacity = static_cast<std::int32_t>(words.size() + rng() % 600);
    EXPECT_EQ(*ReadWordList(WriteWordList(words, o)), words) << "round " << round;
  }
}

TEST(RoundTrip, LargeFixture) {
  const auto words = *ReadWordList(wordlist_test::Fixture("dev-large"));
  // Compares words, not bytes, because the written stream need not share strings the way the
  // fixture does.
  EXPECT_EQ(*ReadWordList(WriteWordList(words)), words);
}

}  // namespace
