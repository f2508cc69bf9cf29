// ReadWordList: every fixture gives exactly its expected result; inconsistent lists and
// malformed streams give a ReadError; other roots give nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>

#include "WordListTestUtil.h"
#include "platform/nrbf/NrbfWriter.h"

namespace nrbf = platform::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::TypeSpec;
using vocabulary::ReadWordList;
using vocabulary::Word;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The parameter is a fixture name, which selects both the stream and the JSON with its expected
// words.
class FixtureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureTest, GivesExactlyTheExpectedResult) {
  const auto expected = wordlist_test::Expected(GetParam());
  const auto actual = ReadWordList(wordlist_test::Fixture(GetParam()));
  // This must stop the test on a mismatch, because both optionals are dereferenced below once
  // expected is known to hold a list.
  ASSERT_EQ(actual.has_value(), expected.has_value()) << (expected ? "expected words" : "expected nothing");
  if (!expected) return;
  ASSERT_EQ(actual->size(), expected->size());
  for (std::size_t i = 0; i < expected->size(); ++i) {
    // Comparing field by field lets a failure name the word and the field. The whole-list
    // comparison at the end then also covers Word's own equality.
    for (const auto& f : vocabulary::kWordFields) {
      // Distinguishes null from "": optional<string> equality does.
      EXPECT_EQ((*actual)[i].*(f.member), (*expected)[i].*(f.member))
          << "word " << i << " field " << f.name << ": got " << wordlist_test::Show((*actual)[i].*(f.member))
          << ", expected " << wordlist_test::Show((*expected)[i].*(f.member));
    }
  }
  EXPECT_EQ(*actual, *expected);
}

INSTANTIATE_TEST_SUITE_P(AllFixtures, FixtureTest, ::testing::ValuesIn(wordlist_test::AllFixtures()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // dev-nulls-cap300 becomes dev_nulls_cap300. The cast is needed because
                           // isalnum is undefined for negative char values.
                           std::string n = info.param;
                           for (auto& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(Fixtures, AllArePresent) {
  // The expected set from the fixtures' README; a missing copy would silently shrink the suite.
  EXPECT_EQ(wordlist_test::AllFixtures().size(), 16u);
}

// These expectations are written out here, so they hold even if the JSON files and the reader were
// to agree on a wrong result.
TEST(Fixtures, SpotChecks) {
  const auto cap300 = *ReadWordList(wordlist_test::Fixture("dev-nulls-cap300"));
  ASSERT_EQ(cap300.size(), 5u);
  EXPECT_EQ(cap300[1], Word{});                // all seven absent
  EXPECT_EQ(cap300[2].spriteName, "");          // empty, not absent
  EXPECT_EQ(cap300[2].englishExample, std::nullopt);
  const auto shared = *ReadWordList(wordlist_test::Fixture("dev-shared-strings"));
  // Two members may refer to one string object in the stream, and each field must still receive
  // the text.
  EXPECT_EQ(shared[0].word_SoundClipName, "snd_bird");
  EXPECT_EQ(shared[0].example_SoundClipName, "snd_bird");
  EXPECT_EQ(shared[1].englishExample, shared[0].englishExample);
  const auto repeated = *ReadWordList(wordlist_test::Fixture("dev-shared-strings-repeated-word"));
  ASSERT_EQ(repeated.size(), 5u);
  // The same word may stand at several places in a list. Each place yields an equal element and
  // none is dropped as a duplicate.
  EXPECT_EQ(repeated[0], repeated[2]);
  EXPECT_EQ(repeated[1], repeated[4]);
  EXPECT_EQ(ReadWordList(wordlist_test::Fixture("dev-large"))->size(), 20000u);
  EXPECT_TRUE(ReadWordList(wordlist_test::Fixture("dev-empty-cleared"))->empty());
}

// ---------------------------------------------------------------- hand-made lists

constexpr const char* kLib = "LessonData, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The defaults describe a valid list with one slot and one counted item. size goes into _size and
// length into the array record, independently of each other, so that a test can make them
// disagree.
struct ListSpec {
  std::string listName = std::string("System.Collections.Generic.List`1[[Word, ") + kLib + "]]";
  std::int32_t size = 1;
  std::int32_t length = 1;
  PrimitiveType sizeType = PrimitiveType::Int32;
  bool itemsNull = false;
  // The order here is the order in which ListStream::Word expects its values, unless a test
  // replaces the names.
  std::vector<std::string> wordMembers{"englishWord", "arabicWord", "englishExample", "arabicExample",
                                       "spriteName", "word_SoundClipName", "example_SoundClipName"};
  std::string wordClass = "Word";
};

// A List<Word> stream: list id 1, library 2, array id 3; `items` writes the array's items
// (records), using ids from 10 up. `word` (if asked) writes a Word record with id `id` whose
// members are the given strings (nullopt -> ObjectNull).
struct ListStream {
  explicit ListStream(ListSpec s) : spec(std::move(s)) {}
  ListSpec spec;
  nrbf::StreamWriter w;
  // String ids count up from 100 to stay clear of the ids 1 to 3 and of those the tests pick
  // themselves, such as 10, 11 and 50.
  nrbf::ObjectId nextId = 100;
  bool firstWord = true;
  nrbf::ObjectId wordLayoutId = 0;

  // Writes everything up to the first array item. Member values must follow the layout's order:
  // _items, _size, _version. With itemsNull no array record is written, so the items callback must
  // then add nothing.
  void Start() {
    w.Header(1);
    w.BinaryLibrary(2, kLib);
    const nrbf::MemberSpec members[] = {
        {"_items", TypeSpec{BinaryType::Class, PrimitiveType::Null, "Word[]", 2}},
        {"_size", TypeSpec{BinaryType::Primitive, spec.sizeType, {}, 0}},
        {"_version", TypeSpec{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
    };
    w.SystemClassWithMembersAndTypes(1, spec.listName, members);
    if (spec.itemsNull) {
      w.ObjectNull();
    } else {
      // A forward reference: the array with id 3 comes as its own record after the list's last
      // member value.
      w.MemberReference(3);
    }
    w.PrimitiveValue(nrbf::Primitive{spec.sizeType, std::int64_t{spec.size}});  // a signed integer type
    w.PrimitiveValue(nrbf::Primitive::Int32(0));
    if (!spec.itemsNull) w.BinaryArraySingle(3, spec.length, TypeSpec{BinaryType::Class, PrimitiveType::Null, "Word", 2});
  }

  // The first word carries the full class layout; later ones name only that word's id and reuse
  // its layout. Values missing at the end become null, so Word(10, {"one"}) writes one string and
  // six ObjectNull records under the default members.
  void Word(nrbf::ObjectId id, const std::vector<std::optional<std::string>>& values) {
    if (firstWord) {
      std::vector<nrbf::MemberSpec> members;
      for (const auto& n : spec.wordMembers) members.push_back({n, TypeSpec{BinaryType::String, {}, {}, 0}});
      w.ClassWithMembersAndTypes(id, spec.wordClass, members, 2);
      wordLayoutId = id;
      firstWord = false;
    } else {
      w.ClassWithId(id, wordLayoutId);
    }
    for (std::size_t i = 0; i < spec.wordMembers.size(); ++i) {
      const auto& v = i < values.size() ? values[i] : std::optional<std::string>();
      if (v) {
        w.BinaryObjectString(nextId++, *v);
      } else {
        w.ObjectNull();
      }
    }
  }

  Bytes Finish() {
    w.MessageEnd();
    return w.Bytes();
  }
};

// Runs the steps in the one order the format allows: list and array header, then items, then the
// end record. The callback must fill exactly spec.length slots first; records that those slots
// refer to come after them.
template <typename F>
Bytes MakeList(ListSpec spec, F&& items) {
  ListStream s(std::move(spec));
  s.Start();
  items(s);
  return s.Finish();
}

// Catches ReadError alone, so an exception of another type escapes and fails the test. The text
// returned when nothing is thrown contains none of the expected messages, which makes a missing
// error fail too.
std::string ErrorOf(const Bytes& bytes) {
  try {
    ReadWordList(bytes);
  } catch (const nrbf::ReadError& e) {
    return e.what();
  }
  return "(no error)";
}

// On failure the bytes argument is evaluated a second time for the message, so it must be an
// expression that can be repeated without side effects.
#define EXPECT_READ_ERROR(bytes, needle) \
  EXPECT_NE(ErrorOf(bytes).find(needle), std::string::npos) << ErrorOf(bytes)

TEST(ListSemantics, WordsAreFoundByMemberName) {
  ListSpec spec;
  // The order is shuffled and one member is unknown to Word. A reader going by position would put
  // "ex" into englishWord; going by name puts it into the seventh field and skips "ignored".
  spec.wordMembers = {"example_SoundClipName", "spriteName", "extra", "arabicWord", "englishWord", "englishExample",
                      "arabicExample", "word_SoundClipName"};
  const auto bytes = MakeList(spec, [](ListStream& s) {
    s.Word(10, {"ex", "sprite", "ignored", "ar", "en", std::nullopt, "", "snd"});
  });
  const auto words = ReadWordList(bytes);
  ASSERT_TRUE(words.has_value());
  ASSERT_EQ(words->size(), 1u);
  const Word expected{"en", "ar", std::nullopt, "", "sprite", "snd", "ex"};
  EXPECT_EQ((*words)[0], expected);
}

TEST(ListSemantics, ItemsPastSizeAreIgnoredWhateverTheyAre) {
  ListSpec spec;
  spec.size = 1;
  spec.length = 4;
  // Only slot 0 lies within _size. Slots 1 to 3 hold a string, a null and the list, each of which
  // would be an error if counted. The word itself follows the array, since slot 0 only refers to
  // it.
  const auto bytes = MakeList(spec, [](ListStream& s) {
    s.w.MemberReference(10);
    s.w.BinaryObjectString(50, "not a word");
    s.w.ObjectNull();
    s.w.MemberReference(1);  // the list itself
    s.Word(10, {"one"});
  });
  const auto words = ReadWordList(bytes);
  ASSERT_TRUE(words.has_value());
  ASSERT_EQ(words->size(), 1u);
  EXPECT_EQ((*words)[0].englishWord, "one");
}

TEST(ListSemantics, SizeLargerThanItems) {
  ListSpec spec;
  spec.size = 3;
  spec.length = 2;
  // The array is well formed with two null slots, and the error must concern the count and not the
  // nulls.
  EXPECT_READ_ERROR(MakeList(spec, [](ListStream& s) { s.w.NullRun(2); }), "_size 3 but _items holds only 2");
}

TEST(ListSemantics, NegativeSize) {
  ListSpec spec;
  spec.size = -1;
  EXPECT_READ_ERROR(MakeList(spec, [](ListStream& s) { s.w.ObjectNull(); }), "negative _size -1");
}

TEST(ListSemantics, SizeOfAnotherType) {
  ListSpec spec;
  spec.sizeType = PrimitiveType::Int64;
  spec.size = 0;
  nrbf::StreamWriter w;
  // Int64 _size: written by hand since ListStream writes Int32-sized values.
  w.Header(1);
  w.BinaryLibrary(2, kLib);
  const nrbf::MemberSpec members[] = {
      {"_items", TypeSpec{BinaryType::Class, PrimitiveType::Null, "Word[]", 2}},
      {"_size", TypeSpec{BinaryType::Primitive, PrimitiveType::Int64, {}, 0}},
  };
  w.SystemClassWithMembersAndTypes(1, spec.listName, members);
  // A null _items is accepted when _size is 0, as NullItemsArray shows, so the type of _size is
  // what has to cause the error.
  w.ObjectNull();
  w.PrimitiveValue(nrbf::Primitive{PrimitiveType::Int64, std::int64_t{0}});
  w.MessageEnd();
  EXPECT_READ_ERROR(w.Bytes(), "_size is not an Int32");
}

TEST(ListSemantics, MissingMembers) {
  nrbf::StreamWriter w;
  w.Header(1);
  const std::string names[] = {"_items"};
  // This record kind lists member names without types, and the layout names _items alone.
  w.SystemClassWithMembers(1, std::string("System.Collections.Generic.List`1[[Word, ") + kLib + "]]", names);
  w.ObjectNull();
  w.MessageEnd();
  EXPECT_READ_ERROR(w.Bytes(), "without _items or _size");
}

TEST(ListSemantics, NullItemsArray) {
  ListSpec spec;
  spec.itemsNull = true;
  // With nothing counted, a null array is as good as an empty one. With _size 2 the same null has
  // to be an error, because two items are claimed.
  spec.size = 0;
  const auto empty = ReadWordList(MakeList(spec, [](ListStream&) {}));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  spec.size = 2;
  EXPECT_READ_ERROR(MakeList(spec, [](ListStream&) {}), "_items is null");
}

TEST(ListSemantics, NullWordWithinSize) {
  ListSpec spec;
  spec.size = 3;
  spec.length = 4;
  // The null in slot 1 is counted and the one in slot 3 is not, so the message must name item 1.
  // The words follow after all four slots are filled.
  EXPECT_READ_ERROR(MakeList(spec,
                             [](ListStream& s) {
                               s.w.MemberReference(10);
                               s.w.ObjectNull();
                               s.w.MemberReference(11);
                               s.w.ObjectNull();
                               s.Word(10, {"a"});
                               s.Word(11, {"b"});
                             }),
                    "item 1 of the List<Word> is null");
  // Now the null is the last counted item and also the end of the array.
  spec.size = 2;
  spec.length = 2;
  EXPECT_READ_ERROR(MakeList(spec,
                             [](ListStream& s) {
                               s.w.MemberReference(10);
                               s.w.ObjectNull();
                               s.Word(10, {"a"});
                             }),
                    "item 1 of the List<Word> is null");
}

TEST(ListSemantics, ItemThatIsNotAWord) {
  ListSpec spec;
  EXPECT_READ_ERROR(MakeList(spec, [](ListStream& s) { s.w.BinaryObjectString(10, "text"); }),
                    "item 0 of the List<Word> is not a Word");
  // The members are all correct here; the class name alone makes the item unacceptable.
  spec.wordClass = "Other";
  EXPECT_READ_ERROR(MakeList(spec,
                             [](ListStream& s) {
                               s.w.MemberReference(10);
                               s.Word(10, {"a"});
                             }),
                    "item 0 of the List<Word> is not a Word");
}

TEST(ListSemantics, WordWithoutAField) {
  ListSpec spec;
  // Drops example_SoundClipName, the last default name. An absent member is an error, whereas a
  // member that is present with a null value is an absent text.
  spec.wordMembers.pop_back();
  EXPECT_READ_ERROR(MakeList(spec,
                             [](ListStream& s) {
                               s.w.MemberReference(10);
                               s.Word(10, {"a"});
                             }),
                    "has no member example_SoundClipName");
}

TEST(ListSemantics, MemberThatIsNotAString) {
  ListSpec spec;
  const auto bytes = MakeList(spec, [](ListStream& s) {
    s.w.MemberReference(10);
    std::vector<nrbf::MemberSpec> members;
    // Declaring the members as Object lets a typed primitive stand where a string belongs. The
    // value 5 goes to englishWord and six nulls fill the other members, seven in all.
    for (const auto& n : s.spec.wordMembers) members.push_back({n, TypeSpec{BinaryType::Object, {}, {}, 0}});
    s.w.ClassWithMembersAndTypes(10, "Word", members, 2);
    s.w.MemberPrimitiveTyped(nrbf::Primitive::Int32(5));
    for (int i = 0; i < 6; ++i) s.w.ObjectNull();
  });
  EXPECT_READ_ERROR(bytes, "member englishWord of Word (object id 10) is neither a string nor null");
  const auto selfRef = MakeList(spec, [](ListStream& s) {
    s.w.MemberReference(10);
    std::vector<nrbf::MemberSpec> members;
    for (const auto& n : s.spec.wordMembers) members.push_back({n, TypeSpec{BinaryType::String, {}, {}, 0}});
    s.w.ClassWithMembersAndTypes(10, "Word", members, 2);
    // The layout promises a string, so the mismatch shows only when the reference is followed to
    // its object. Following it must not recurse without end.
    s.w.MemberReference(10);  // a cycle: the word's own member is the word
    for (int i = 0; i < 6; ++i) s.w.ObjectNull();
  });
  EXPECT_READ_ERROR(selfRef, "is neither a string nor null");
}

TEST(ListSemantics, ItemsThatAreNotAnArray) {
  nrbf::StreamWriter w;
  w.Header(1);
  w.BinaryLibrary(2, kLib);
  const nrbf::MemberSpec members[] = {
      {"_items", TypeSpec{BinaryType::Object, {}, {}, 0}},
      {"_size", TypeSpec{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
  };
  w.SystemClassWithMembersAndTypes(1, std::string("System.Collections.Generic.List`1[[Word, ") + kLib + "]]", members);
  // The reference resolves to an existing object, but that object is a class and not an array.
  w.MemberReference(1);  // _items is the list itself
  w.Int32(0);
  w.MessageEnd();
  EXPECT_READ_ERROR(w.Bytes(), "_items is not a single-dimensional array");
}

TEST(ListSemantics, WordFoundByClassNameWhateverTheLibrary) {
  // The class name ends at the first comma, if there is one. The forms cover no library, a
  // different library and a comma without a space.
  for (const std::string arg : {"Word", "Word, Glossary.Model, Version=0.9.1.0, Culture=neutral, PublicKeyToken=null",
                                "Word,Other"}) {
    ListSpec spec;
    spec.listName = "System.Collections.Generic.List`1[[" + arg + "]]";
    spec.size = 0;
    spec.length = 0;
    const auto words = ReadWordList(MakeList(spec, [](ListStream&) {}));
    EXPECT_TRUE(words.has_value()) << arg;
  }
}

TEST(ListSemantics, OtherListsGiveNothing) {
  // Each stream is a well-formed empty list apart from its name, so the name alone decides. They
  // include a namespace before Word, a longer name, other element types, another collection and a
  // nested list. The result has to be nothing, not an error.
  for (const std::string name : {"System.Collections.Generic.List`1[[LessonData.Word, LessonData]]",
                                 "System.Collections.Generic.List`1[[Words, LessonData]]",
                                 "System.Collections.Generic.List`1[[System.String, mscorlib]]",
                                 "System.Collections.Generic.LinkedList`1[[Word, LessonData]]",
                                 "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[Word, X]], mscorlib]]",
                                 "Word", "List"}) {
    ListSpec spec;
    spec.listName = name;
    spec.size = 0;
    spec.length = 0;
    EXPECT_FALSE(ReadWordList(MakeList(spec, [](ListStream&) {})).has_value()) << name;
  }
}

TEST(ListSemantics, OtherRootsGiveNothing) {
  {
    nrbf::StreamWriter w;
    // Root id 0 with no records: there is no root object at all.
    w.Header(0);
    w.MessageEnd();
    EXPECT_FALSE(ReadWordList(w.Bytes()).has_value());
  }
  {
    nrbf::StreamWriter w;
    // The header names root 1, but the only record is a null, which carries no id.
    w.Header(1);
    w.ObjectNull();
    w.MessageEnd();
    EXPECT_FALSE(ReadWordList(w.Bytes()).has_value());
  }
  {
    nrbf::StreamWriter w;
    w.Header(1);
    // The root is a string whose text happens to be Word; text is not a class name.
    w.BinaryObjectString(1, "Word");
    w.MessageEnd();
    EXPECT_FALSE(ReadWordList(w.Bytes()).has_value());
  }
}

TEST(ListSemantics, HugeSizeOverNullsFailsFast) {
  ListSpec spec;
  // _size and the array length are both 2147483647, yet the nulls take a single record. Reserving
  // space for the claimed size or expanding the run slot by slot would cost far more than the
  // file's few bytes suggest.
  spec.size = 0x7fffffff;
  spec.length = 0x7fffffff;
  const auto bytes = MakeList(spec, [](ListStream& s) { s.w.ObjectNullMultiple(0x7fffffff); });
  // The clock starts after the stream is built, so only reading counts towards the two seconds.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_READ_ERROR(bytes, "item 0 of the List<Word> is null");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ListSemantics, ManyReferencesToOneWord) {
  ListSpec spec;
  spec.size = 100000;
  spec.length = 100000;
  const auto bytes = MakeList(spec, [](ListStream& s) {
    // All slots point forward to one record that comes after the array, so none can be resolved
    // while the slots are being read.
    for (int i = 0; i < 100000; ++i) s.w.MemberReference(10);
    s.Word(10, {"same"});
  });
  const auto words = ReadWordList(bytes);
  ASSERT_EQ(words->size(), 100000u);
  EXPECT_EQ(words->back().englishWord, "same");
}

// ---------------------------------------------------------------- malformed streams

TEST(Malformed, TruncationAtEveryOffset) {
  for (const auto& name : wordlist_test::AllFixtures()) {
    const Bytes full = wordlist_test::Fixture(name);
    // Each offset needs a read of its own, so the work grows with the square of the file size.
    if (full.size() > 4096) continue;
    // Starts with the empty input and stops one byte short of the full file. Fixtures whose result
    // is nothing must throw as well when cut.
    for (std::size_t n = 0; n < full.size(); ++n) {
      const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_THROW(ReadWordList(prefix), nrbf::ReadError) << name << " cut at " << n;
    }
  }
}

TEST(Malformed, SeededRandomMutationsGiveAnErrorOrAResult) {
  // mt19937 gives the same sequence for the same seed on every platform, so a failing round can be
  // repeated.
  std::mt19937 rng(7);
  int words = 0, nothing = 0, errors = 0;
  for (const auto& name : wordlist_test::AllFixtures()) {
    const Bytes original = wordlist_test::Fixture(name);
    if (original.size() > 4096) continue;
    for (int round = 0; round < 1000; ++round) {
      Bytes b = original;
      // Changes one to three bytes. A position may be drawn twice or receive its old value, so
      // some rounds leave the stream as it was.
      for (int c = 1 + static_cast<int>(rng() % 3); c > 0; --c) {
        b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
      }
      try {
        (ReadWordList(b) ? words : nothing)++;
      } catch (const nrbf::ReadError&) {
        ++errors;
      }
    }
  }
  // Both outcomes must have occurred, or the mutations would have tested only one path. The number
  // of nothing results is left unchecked.
  EXPECT_GT(errors, 0);
  EXPECT_GT(words, 0);
}

}  // namespace
