// The general reader on the real streams in tests/fixtures/nrbf: the decoded objects agree
// with each fixture's record listing (dev-*.nrbf.txt).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "NrbfTestUtil.h"
#include "platform/nrbf/NrbfReader.h"

namespace nrbf = platform::nrbf;
using nrbf_test::AllFixtures;
using nrbf_test::Fixture;

namespace {

// The parts of a listing that the decoded document is compared with. A line absent from the
// listing leaves its field empty.
struct Listing {
  std::string root;                          // text after "root: id 1, "
  std::map<std::string, int> recordCounts;   // "record counts:" line
  std::map<int, std::string> libraries;      // "libraries:" line
};

// Picks out three kinds of line by their prefix and ignores the rest. The substr offsets are the
// prefix lengths: 12, 15 and 11 characters.
Listing ParseListing(const std::string& name) {
  Listing l;
  std::istringstream in(nrbf_test::ReadText(nrbf_test::FixtureDir() / (name + ".nrbf.txt")));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("root: id 1, ", 0) == 0) l.root = line.substr(12);
    if (line.rfind("record counts: ", 0) == 0) {
      std::istringstream counts(line.substr(15));
      std::string type, number;
      while (counts >> type >> number) {
        // Entries are separated by commas, so "ClassWithId 2," is read as the type and "2,"; the
        // comma goes before the conversion.
        if (!number.empty() && number.back() == ',') number.pop_back();
        l.recordCounts[type] = std::stoi(number);
      }
    }
    if (line.rfind("libraries: ", 0) == 0 && line != "libraries: (none)") {
      const std::string rest = line.substr(11);
      // Splits at the first " = " with spaces around it. A library name holds "Version=..."
      // without spaces, so it stays whole, commas included.
      const auto eq = rest.find(" = ");
      l.libraries[std::stoi(rest.substr(0, eq))] = rest.substr(eq + 3);
    }
  }
  return l;
}

class FixtureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureTest, DecodesAsListed) {
  const auto bytes = Fixture(GetParam());
  const Listing listing = ParseListing(GetParam());
  const nrbf::Document doc = nrbf::Read(bytes);

  EXPECT_EQ(doc.header.rootId, 1);
  EXPECT_EQ(doc.header.headerId, -1);
  // The reader must stop exactly at the last byte, with nothing skipped or left over.
  EXPECT_EQ(doc.endOffset, bytes.size());

  std::map<std::string, int> counts;
  // Counts the objects by the record that defined them. Records that define no object, such as
  // references and nulls, do not show up here, so only the object types below are compared.
  for (const auto& o : doc.objects) counts[std::string(nrbf::ToString(o.record))]++;
  for (const char* type : {"BinaryObjectString", "ClassWithId", "ClassWithMembersAndTypes",
                           "SystemClassWithMembersAndTypes", "BinaryArray", "ArraySingleObject", "ArraySingleString"}) {
    const auto it = listing.recordCounts.find(type);
    // A type missing on either side counts as 0, so an object the listing does not mention fails
    // too.
    EXPECT_EQ(counts[type], it == listing.recordCounts.end() ? 0 : it->second) << type;
  }
  std::map<int, std::string> libraries;
  for (const auto& lib : doc.libraries) libraries[lib.id] = lib.name;
  // Both sides are maps keyed by id, so the order of the library records does not matter.
  EXPECT_EQ(libraries, listing.libraries);

  const nrbf::Object* root = doc.RootObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->id, 1);
  if (listing.root.rfind("class ", 0) == 0) {
    ASSERT_NE(root->AsClass(), nullptr);
    // The class name follows the 6 characters of "class ". A root listed any other way has to be
    // an array.
    EXPECT_EQ(root->AsClass()->layout->name, listing.root.substr(6));
  } else {
    EXPECT_NE(root->AsArray(), nullptr);
  }

  // Every reference is resolved to the object with that id.
  for (const auto& o : doc.objects) {
    const auto check = [&](const nrbf::Value& v) {
      if (const auto* r = std::get_if<nrbf::ObjectRef>(&v)) {
        // ASSERT leaves only this lambda, which is enough to keep the next line from indexing past
        // the end; the loops around it go on.
        ASSERT_LT(r->index, doc.objects.size());
        EXPECT_EQ(doc.objects[r->index].id, r->id);
      }
    };
    if (const auto* c = o.AsClass()) {
      // Member values run parallel to the layout's names, one value for each name.
      EXPECT_EQ(c->members.size(), c->layout->memberNames.size());
      for (const auto& m : c->members) check(m);
    }
    if (const auto* a = o.AsArray()) {
      for (const auto& e : a->entries) {
        // Entries are stored sparsely, each with its own position, so a position has to stay below
        // the declared length, not below the number of entries.
        EXPECT_LT(e.index, a->length);
        check(e.value);
      }
    }
  }
}

// The strict settings turn invalid UTF-8 and bytes after the end into errors, so a fixture added
// later must have neither.
TEST_P(FixtureTest, StrictOptionsAcceptRealStreams) {
  nrbf::ReaderOptions strict;
  strict.utf8 = nrbf::Utf8Policy::Reject;
  strict.allowTrailingBytes = false;
  EXPECT_NO_THROW(nrbf::Read(Fixture(GetParam()), strict));
}

INSTANTIATE_TEST_SUITE_P(AllFixtures, FixtureTest, ::testing::ValuesIn(AllFixtures()),
                         [](const auto& info) {
                           std::string n = info.param;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "dev-basic" becomes "dev_basic". The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (auto& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(FixtureDetails, BasicListShape) {
  const nrbf::Document doc = nrbf::Read(Fixture("dev-basic"));
  const auto& list = *doc.RootObject()->AsClass();
  EXPECT_EQ(list.layout->record, nrbf::RecordType::SystemClassWithMembersAndTypes);
  // A system class record carries no library id, unlike the Word class its items use.
  EXPECT_FALSE(list.layout->libraryId.has_value());
  ASSERT_EQ(list.layout->memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
  const auto& types = *list.layout->memberTypes;
  EXPECT_EQ(types[0].type, nrbf::BinaryType::Class);
  EXPECT_EQ(types[0].className, "Word[]");
  EXPECT_EQ(types[0].libraryId, 2);
  EXPECT_EQ(types[1].type, nrbf::BinaryType::Primitive);
  EXPECT_EQ(types[1].primitive, nrbf::PrimitiveType::Int32);
  EXPECT_EQ(std::get<nrbf::Primitive>(*list.Member("_size")), nrbf::Primitive::Int32(3));
  EXPECT_EQ(std::get<nrbf::Primitive>(*list.Member("_version")), nrbf::Primitive::Int32(3));

  const auto& itemsRef = std::get<nrbf::ObjectRef>(*list.Member("_items"));
  EXPECT_EQ(itemsRef.id, 3);
  const auto& items = *doc.Get(itemsRef).AsArray();
  EXPECT_EQ(items.arrayType, nrbf::BinaryArrayType::Single);
  EXPECT_EQ(items.length, 4u);
  EXPECT_EQ(items.itemType.className, "Word");
  // The list holds 3 words in a backing array of 4. The unused slot has no entry, and At(3)
  // reports it as null.
  ASSERT_EQ(items.entries.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(items.At(3)));

  // The second word reuses the first word's layout through ClassWithId.
  const auto& w1 = doc.Get(std::get<nrbf::ObjectRef>(items.At(0)));
  const auto& w2 = doc.Get(std::get<nrbf::ObjectRef>(items.At(1)));
  EXPECT_EQ(w1.record, nrbf::RecordType::ClassWithMembersAndTypes);
  EXPECT_EQ(w2.record, nrbf::RecordType::ClassWithId);
  // Compares the layout pointers: both objects share one layout instead of holding equal copies.
  EXPECT_EQ(w1.AsClass()->layout, w2.AsClass()->layout);
  // Offsets count from the start of the stream and pin where each record begins.
  EXPECT_EQ(w1.offset, 0x129u);
  const auto& english = doc.Get(std::get<nrbf::ObjectRef>(*w1.AsClass()->Member("englishWord")));
  EXPECT_EQ(english.AsString()->value, "dog");
  EXPECT_EQ(english.offset, 0x1aau);
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(*w1.AsClass()->Member("arabicWord"))).AsString()->value,
            "\xD9\x83\xD9\x8E\xD9\x84\xD9\x92\xD8\xA8");  // كَلْب
}

TEST(FixtureDetails, LibraryInTheMiddleAndObjectArray) {
  const nrbf::Document doc = nrbf::Read(Fixture("dev-list-of-other-type-object"));
  ASSERT_EQ(doc.libraries.size(), 1u);
  EXPECT_EQ(doc.libraries[0].id, 5);
  // The library record sits deep in the stream, after the root list has begun, so the reader must
  // accept it between an object's values.
  EXPECT_EQ(doc.libraries[0].offset, 0xd7u);
  const auto& list = *doc.RootObject()->AsClass();
  const auto& items = *doc.Get(std::get<nrbf::ObjectRef>(*list.Member("_items"))).AsArray();
  EXPECT_EQ(items.record, nrbf::RecordType::ArraySingleObject);
  EXPECT_EQ(items.length, 4u);
  // Two of the four slots are filled; the null ones are not stored.
  EXPECT_EQ(items.entries.size(), 2u);
  const auto& word = doc.Get(std::get<nrbf::ObjectRef>(items.At(0)));
  EXPECT_EQ(word.AsClass()->layout->name, "Word");
  EXPECT_EQ(word.AsClass()->layout->libraryId, 5);
}

TEST(FixtureDetails, StringArray) {
  const nrbf::Document doc = nrbf::Read(Fixture("dev-list-of-other-type"));
  const auto& list = *doc.RootObject()->AsClass();
  const auto& items = *doc.Get(std::get<nrbf::ObjectRef>(*list.Member("_items"))).AsArray();
  EXPECT_EQ(items.record, nrbf::RecordType::ArraySingleString);
  EXPECT_EQ(items.length, 6u);
  std::vector<std::string> texts;
  // Walks the declared length instead of the entries, so the null slots between "dog" and "sun"
  // show up in their places.
  for (std::uint32_t i = 0; i < items.length; ++i) {
    const auto v = items.At(i);
    texts.push_back(std::holds_alternative<nrbf::Null>(v) ? "<null>" : doc.Get(std::get<nrbf::ObjectRef>(v)).AsString()->value);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"dog", "\xD9\x83\xD9\x84\xD8\xA8", "<null>", "<null>", "sun",
                                             "\xD8\xB4\xD9\x85\xD8\xB3"}));
}

TEST(FixtureDetails, SharedStringsResolveToOneObject) {
  const nrbf::Document doc = nrbf::Read(Fixture("dev-shared-strings"));
  // Word id 4: word_SoundClipName and example_SoundClipName are the same string object (13).
  const auto& w = *doc.Find(4)->AsClass();
  const auto& a = std::get<nrbf::ObjectRef>(*w.Member("word_SoundClipName"));
  const auto& b = std::get<nrbf::ObjectRef>(*w.Member("example_SoundClipName"));
  EXPECT_EQ(a.id, 13);
  // Equal indices prove that both members reach the same object; equal text alone would not.
  EXPECT_EQ(a.index, b.index);
}

TEST(FixtureDetails, LengthPrefixBoundaries) {
  const nrbf::Document doc = nrbf::Read(Fixture("dev-unicode-edge"));
  // Keyed by the size in bytes, which is what the length prefix counts, not by characters.
  std::map<std::size_t, int> lengths;
  for (const auto& o : doc.objects) {
    if (const auto* s = o.AsString()) lengths[s->value.size()]++;
  }
  // The prefix holds 7 bits in each byte, so 127 is the longest string with one prefix byte and
  // 128 the first with two; 16383 and 16384 mark the step from two to three.
  for (std::size_t n : {127u, 128u, 16383u, 16384u}) EXPECT_GE(lengths[n], 1) << n;
}

}  // namespace
