// Malformed, truncated, hostile and inconsistent streams: each must give a ReadError or a
// result, never a crash, a hang, another exception or unbounded memory.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <unordered_map>

#include "NrbfTestUtil.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace nrbf = platform::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::TypeSpec;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The two results a read may have. Tests that accept either one still rely on the checks inside
// TryRead.
enum class Outcome { Ok, ReadError };

// Reads `bytes`; any exception other than ReadError fails the test.
Outcome TryRead(const Bytes& bytes, const nrbf::ReaderOptions& options = {}) {
  try {
    nrbf::Read(bytes, options);
    return Outcome::Ok;
  } catch (const nrbf::ReadError& e) {
    // An offset equal to the size is allowed, since a truncated stream fails just past its last
    // byte.
    EXPECT_LE(e.offset(), bytes.size()) << e.what();
    EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos);
    return Outcome::ReadError;
  }
}

// Expects a ReadError whose message contains `needle`; returns it.
nrbf::ReadError ExpectError(const Bytes& bytes, const std::string& needle, const nrbf::ReaderOptions& options = {}) {
  try {
    nrbf::Read(bytes, options);
  } catch (const nrbf::ReadError& e) {
    EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << "message: " << e.what();
    return e;
  }
  // Reached only when the read succeeded. The failure is recorded and a dummy error returned, so
  // callers can still go on to check its offset.
  ADD_FAILURE() << "no ReadError; expected one mentioning '" << needle << "'";
  return nrbf::ReadError(0, "none");
}

// A writer that has already written the header (root id 1) and, as id 2, a library "Lib".
nrbf::StreamWriter Begin(nrbf::ObjectId root = 1) {
  nrbf::StreamWriter w;
  w.Header(root);
  // The class records in the tests below name this library by its id, 100.
  w.BinaryLibrary(100, "Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  return w;
}

TypeSpec Prim(PrimitiveType t) { return TypeSpec{BinaryType::Primitive, t, {}, 0}; }
// A member or item of this type is written as a record of its own, so it can hold a null, a
// reference or a nested object.
TypeSpec Obj() { return TypeSpec{BinaryType::Object, PrimitiveType::Null, {}, 0}; }

// ---------------------------------------------------------------- truncation and mutation

TEST(Malformed, TruncationAtEveryOffsetOfSmallFixtures) {
  for (const auto& name : nrbf_test::SmallFixtures()) {
    const Bytes full = nrbf_test::Fixture(name);
    // Stops one byte short of the full stream. Each fixture ends with its MessageEnd record, so
    // each proper prefix, the empty one included, has to fail.
    for (std::size_t n = 0; n < full.size(); ++n) {
      const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_EQ(TryRead(prefix), Outcome::ReadError) << name << " cut at " << n;
    }
  }
}

TEST(Malformed, TruncationOfLongStrings) {
  const Bytes full = nrbf_test::Fixture("dev-unicode-edge");
  // Tries each cut in the first 2048 bytes, then one in 53, which keeps the run short on the long
  // strings.
  for (std::size_t n = 0; n < full.size(); n += (n < 2048 ? 1 : 53)) {
    const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(TryRead(prefix), Outcome::ReadError) << "cut at " << n;
  }
}

TEST(Malformed, SeededRandomByteChanges) {
  // The fixed seed makes mt19937 give the same sequence on each run, so a failing mutation can be
  // repeated.
  std::mt19937 rng(20240611);
  int ok = 0, errors = 0;
  for (const auto& name : nrbf_test::SmallFixtures()) {
    const Bytes original = nrbf_test::Fixture(name);
    for (int round = 0; round < 1500; ++round) {
      Bytes b = original;
      // One to four edits, each at a position drawn from the current length, because deletions and
      // insertions change it.
      const int changes = 1 + static_cast<int>(rng() % 4);
      for (int c = 0; c < changes; ++c) {
        const std::size_t at = rng() % b.size();
        switch (rng() % 4) {
          case 0: b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;  // bit flip
          case 1: b[at] = static_cast<std::uint8_t>(rng()); break;               // random byte
          case 2: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;    // deletion
          default: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
        }
        // A deletion may remove the last byte, and the next edit would then take a remainder by
        // zero.
        if (b.empty()) b.push_back(0);
      }
      (TryRead(b) == Outcome::Ok ? ok : errors)++;
    }
  }
  // Many edits leave a readable stream, so the split between successes and errors is only
  // recorded, not pinned.
  EXPECT_GT(errors, 0);
  RecordProperty("mutations_read_ok", ok);
  RecordProperty("mutations_read_error", errors);
}

TEST(Malformed, EveryByteSetToEveryInterestingValue) {
  const Bytes original = nrbf_test::Fixture("dev-nulls-cap40");
  const std::uint8_t values[] = {0x00, 0x01, 0x07, 0x0b, 0x0c, 0x0e, 0x11, 0x7f, 0x80, 0xfe, 0xff};
  for (std::size_t at = 0; at < original.size(); ++at) {
    for (std::uint8_t v : values) {
      Bytes b = original;
      b[at] = v;
      // Either outcome will do here; a foreign exception or an error offset past the end is what
      // fails.
      TryRead(b);
      if (HasFatalFailure()) return;
    }
  }
}

// ---------------------------------------------------------------- huge declared sizes

TEST(Malformed, HugeStringLength) {
  auto w = Begin();
  w.Byte(6);  // BinaryObjectString
  w.Int32(1);
  // Four bytes of 0xff give 28 one bits and 0x07 adds three more, 31 in all. Only one byte of text
  // follows, so the length must be checked before any buffer of that size is made.
  for (std::uint8_t b : {0xff, 0xff, 0xff, 0xff, 0x07}) w.Byte(b);  // 2^31 - 1
  w.Byte('x');
  ExpectError(w.Bytes(), "declares 2147483647 bytes");
}

TEST(Malformed, StringLengthPrefixTooLong) {
  // The first sets bit 31, which no longer fits a signed 32-bit length. The other two go on to a
  // sixth byte, which is refused even when the value is just a padded zero.
  for (const Bytes& prefix : {Bytes{0xff, 0xff, 0xff, 0xff, 0x08}, Bytes{0xff, 0xff, 0xff, 0xff, 0xff, 0x01},
                             Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x00}}) {
    auto w = Begin();
    w.Byte(6);
    w.Int32(1);
    for (auto b : prefix) w.Byte(b);
    ExpectError(w.Bytes(), "invalid length prefix");
  }
}

TEST(Malformed, HugeMemberCount) {
  auto w = Begin();
  w.Byte(5);  // ClassWithMembersAndTypes
  w.Int32(1);
  w.LengthPrefixedString("C");
  // One member name follows, so the count has to be held against the bytes left before space is
  // reserved for the names.
  w.Int32(0x7fffffff);
  w.LengthPrefixedString("a");
  ExpectError(w.Bytes(), "MemberCount 2147483647 exceeds");
}

TEST(Malformed, NegativeMemberCount) {
  auto w = Begin();
  w.Byte(4);
  w.Int32(1);
  w.LengthPrefixedString("C");
  w.Int32(-1);
  ExpectError(w.Bytes(), "negative MemberCount");
}

TEST(Malformed, HugePrimitiveArray) {
  // Covers items of fixed size and of variable size. For Char and Decimal the reader can only
  // compare the count with the least number of bytes an item takes.
  for (auto t : {PrimitiveType::Int64, PrimitiveType::Byte, PrimitiveType::Decimal, PrimitiveType::Char}) {
    auto w = Begin();
    w.Byte(15);  // ArraySinglePrimitive
    w.Int32(1);
    w.Int32(0x7fffffff);
    w.Byte(static_cast<std::uint8_t>(t));
    w.Int32(0);
    w.MessageEnd();
    ExpectError(w.Bytes(), "ArraySinglePrimitive of 2147483647");
  }
}

TEST(Malformed, HugeBinaryArrayOfPrimitives) {
  auto w = Begin();
  w.BinaryArraySingle(1, 0x7fffffff, Prim(PrimitiveType::Int32));
  // A single item of 4 bytes stands against a declared 2^31 - 1 of them.
  w.Int32(5);
  w.MessageEnd();
  ExpectError(w.Bytes(), "needs more than");
}

TEST(Malformed, RectangularLengthsOverflow) {
  auto w = Begin();
  // Two of these lengths multiply to just under 2^62, which fits in 64 bits; the third brings the
  // product near 2^93. The limit therefore has to be checked during the multiplication, not on the
  // final product.
  const std::int32_t lengths[] = {0x7fffffff, 0x7fffffff, 0x7fffffff};
  w.BinaryArray(1, nrbf::BinaryArrayType::Rectangular, lengths, {}, Obj());
  w.MessageEnd();
  ExpectError(w.Bytes(), "more than 2^31 - 1 items");
}

TEST(Malformed, HugeRank) {
  auto w = Begin();
  w.Byte(7);
  w.Int32(1);
  w.Byte(2);  // Rectangular
  // A rank announces that many lengths, so it must be refused before they are read or stored.
  w.Int32(0x7fffffff);
  ExpectError(w.Bytes(), "invalid Rank");
}

TEST(Malformed, HugeArrayOfNullsCostsNoMemory) {
  // 2^31 - 1 null items in 15 bytes: valid, stored sparsely.
  auto w = Begin();
  w.ArraySingleObject(1, 0x7fffffff);
  w.ObjectNullMultiple(0x7fffffff);
  w.MessageEnd();
  const auto start = std::chrono::steady_clock::now();
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  // The time limit would catch a reader that steps through the nulls one at a time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  const auto& a = *doc.RootObject()->AsArray();
  EXPECT_EQ(a.length, 0x7fffffffu);
  EXPECT_TRUE(a.entries.empty());
  // 0x7ffffffe is the last valid index, one below the length.
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(a.At(0x7ffffffe)));
}

TEST(Malformed, HugeArrayWithoutItems) {
  auto w = Begin();
  w.ArraySingleString(1, 0x7fffffff);
  w.BinaryObjectString(2, "only one");
  w.MessageEnd();
  // One string was read, so 2147483647 - 1 items are still due when MessageEnd arrives.
  ExpectError(w.Bytes(), "still expects 2147483646 more items");
}

TEST(Malformed, NullRunLongerThanTheArray) {
  auto w = Begin();
  w.ArraySingleObject(1, 10);
  w.ObjectNull();
  // One null has used a slot, so 9 of the 10 are left for a run of 10.
  w.ObjectNullMultiple(10);
  w.MessageEnd();
  ExpectError(w.Bytes(), "only 9 items left");
  auto w2 = Begin();
  w2.ArraySingleObject(1, 3);
  w2.ObjectNullMultiple256(4);
  w2.MessageEnd();
  ExpectError(w2.Bytes(), "only 3 items left");
}

TEST(Malformed, NullRunCounts) {
  auto w = Begin();
  w.ArraySingleObject(1, 3);
  // A run must cover at least one item. The negative count needs the wider record, because the 256
  // form holds its count in one unsigned byte.
  w.ObjectNullMultiple256(0);
  ExpectError(w.Bytes(), "NullCount 0");
  auto w2 = Begin();
  w2.ArraySingleObject(1, 3);
  w2.ObjectNullMultiple(-5);
  ExpectError(w2.Bytes(), "NullCount -5");
}

// ---------------------------------------------------------------- references

TEST(Malformed, DanglingReference) {
  auto w = Begin();
  w.ArraySingleObject(1, 2);
  w.MemberReference(2);
  // Taken just before the bad reference is written. Id 99 could still be defined later, so the
  // error comes at the end of the stream but has to point back to this record.
  const std::size_t at = w.Bytes().size();
  w.MemberReference(99);
  w.BinaryObjectString(2, "two");
  w.MessageEnd();
  const auto e = ExpectError(w.Bytes(), "object id 99, which no record defines");
  EXPECT_EQ(e.offset(), at);
}

TEST(Malformed, ReferenceToIdZero) {
  auto w = Begin();
  w.ArraySingleObject(1, 1);
  w.MemberReference(0);
  w.MessageEnd();
  ExpectError(w.Bytes(), "object id 0");
}

TEST(Malformed, ForwardReferencesResolve) {
  auto w = Begin();
  w.ArraySingleObject(1, 3);
  // The strings come after the array, so references can be resolved only once the whole stream has
  // been read. Id 3 is used twice and must give the same object both times.
  w.MemberReference(3);
  w.MemberReference(2);
  w.MemberReference(3);
  w.BinaryObjectString(2, "b");
  w.BinaryObjectString(3, "c");
  w.MessageEnd();
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  const auto& a = *doc.RootObject()->AsArray();
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(a.At(0))).AsString()->value, "c");
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(a.At(1))).AsString()->value, "b");
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(a.At(2))).AsString()->value, "c");
}

TEST(Malformed, CyclesAreJustReferences) {
  // Node 1 -> Node 2 -> Node 1, and an array that holds itself.
  auto w = Begin();
  const nrbf::MemberSpec members[] = {{"next", Obj()}, {"self", Obj()}};
  w.ClassWithMembersAndTypes(1, "Node", members, 100);
  w.MemberReference(2);
  w.MemberReference(1);
  w.ClassWithId(2, 1);
  w.MemberReference(1);
  // Written where the "self" value of node 2 is due, so the array becomes that member, and its one
  // item refers back to the array.
  w.ArraySingleObject(3, 1);
  w.MemberReference(3);
  w.MessageEnd();
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  const auto& n1 = *doc.Find(1)->AsClass();
  const auto& n2 = *doc.Find(2)->AsClass();
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(*n1.Member("next"))).id, 2);
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(*n2.Member("next"))).id, 1);
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(*n1.Member("self"))).id, 1);
  const auto& arr = *doc.Find(3)->AsArray();
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(arr.At(0))).id, 3);
}

TEST(Malformed, DuplicateObjectId) {
  auto w = Begin();
  w.ArraySingleObject(1, 2);
  w.BinaryObjectString(2, "a");
  w.BinaryObjectString(2, "b");
  w.MessageEnd();
  ExpectError(w.Bytes(), "duplicate object id 2");
  auto w2 = Begin();
  w2.ArraySingleObject(1, 1);
  // Nested inside the first array, which is still waiting for its item: an id is taken as soon as
  // its record begins, not when the object is complete.
  w2.ArraySingleObject(1, 0);
  w2.MessageEnd();
  ExpectError(w2.Bytes(), "duplicate object id 1");
}

TEST(Malformed, DuplicateLibraryId) {
  auto w = Begin();
  w.BinaryLibrary(100, "Other");
  ExpectError(w.Bytes(), "duplicate library id 100");
}

TEST(Malformed, ObjectIdZero) {
  // The header also names root 0, so the error comes from the object's own id and not from a root
  // that does not match.
  auto w = Begin(0);
  w.BinaryObjectString(0, "x");
  w.MessageEnd();
  ExpectError(w.Bytes(), "object id 0");
}

TEST(Malformed, UnknownMetadataId) {
  auto w = Begin();
  w.ClassWithId(1, 7);
  w.MessageEnd();
  ExpectError(w.Bytes(), "MetadataId 7");
}

TEST(Malformed, MetadataIdOfAClassStillBeingRead) {
  // A layout is usable as soon as its record header is read, even inside its own members.
  auto w = Begin();
  const nrbf::MemberSpec members[] = {{"next", Obj()}};
  w.ClassWithMembersAndTypes(1, "Node", members, 100);
  // Stands where the "next" value of node 1 is due. Its own "next" is the null that follows, which
  // completes both nodes.
  w.ClassWithId(2, 1);
  w.ObjectNull();
  w.MessageEnd();
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(*doc.Find(1)->AsClass()->Member("next"))).id, 2);
}

TEST(Malformed, UnknownLibrary) {
  // Starts without Begin, so no library is defined at all.
  nrbf::StreamWriter w;
  w.Header(1);
  const nrbf::MemberSpec members[] = {{"a", Prim(PrimitiveType::Int32)}};
  w.ClassWithMembersAndTypes(1, "C", members, 5);
  w.Int32(1);
  w.MessageEnd();
  ExpectError(w.Bytes(), "library id 5");
  nrbf::StreamWriter w2;
  w2.Header(1);
  // Here the unknown library is named by a member's type; the system class itself refers to none.
  const nrbf::MemberSpec members2[] = {{"a", TypeSpec{BinaryType::Class, PrimitiveType::Null, "D", 6}}};
  w2.SystemClassWithMembersAndTypes(1, "C", members2);
  w2.ObjectNull();
  w2.MessageEnd();
  ExpectError(w2.Bytes(), "library id 6");
}

TEST(Malformed, ChosenIdsDoNotMakeLookupsQuadratic) {
  // Ids outside the dense table that would all fall into one bucket of an identity-hashed
  // std::unordered_map (ids congruent modulo its bucket count), positive and negative.
  constexpr int kObjects = 40000;
  std::unordered_map<std::int32_t, int> probe;
  for (int k = 0; k < kObjects; ++k) probe.emplace(k, k);
  // Ids a multiple of this apart share a bucket in a map of this size. The loops count in 64 bits,
  // so stepping past the 32-bit limits ends them without overflow.
  const auto p = static_cast<std::int64_t>(probe.bucket_count());
  std::vector<std::int32_t> ids;
  for (std::int64_t v = 1000 + p; v < INT32_MAX && ids.size() < kObjects; v += p) ids.push_back(static_cast<std::int32_t>(v));
  for (std::int64_t v = 1000 - p; v > INT32_MIN && ids.size() < kObjects; v -= p) ids.push_back(static_cast<std::int32_t>(v));
  nrbf::StreamWriter w;
  w.Header(7);
  // Each id is used twice, once to define a string and once in a reference, so the time limit
  // covers both inserting and looking up.
  w.ArraySingleObject(7, static_cast<std::int32_t>(2 * ids.size()));
  for (auto id : ids) w.BinaryObjectString(id, "");
  for (auto id : ids) w.MemberReference(id);
  w.MessageEnd();
  const auto start = std::chrono::steady_clock::now();
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // The strings plus the root array.
  EXPECT_EQ(doc.objects.size(), ids.size() + 1);
  EXPECT_EQ(doc.Find(ids.back())->id, ids.back());
}

// ---------------------------------------------------------------- deep nesting

TEST(Malformed, MillionNestedArrays) {
  constexpr int kDepth = 1'000'000;
  nrbf::StreamWriter w;
  w.Header(1);
  // Each array's single item is the next array, so all of them stay open until the innermost null.
  // A reader that made a nested call for each level would exhaust the call stack.
  for (int i = 1; i <= kDepth; ++i) w.ArraySingleObject(i, 1);
  w.ObjectNull();
  w.MessageEnd();
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  ASSERT_EQ(doc.objects.size(), static_cast<std::size_t>(kDepth));
  const nrbf::Object* o = doc.RootObject();
  int depth = 1;
  while (true) {
    // Followed in a loop for the same reason: a recursive walk would be a million calls deep.
    const auto v = o->AsArray()->At(0);
    if (std::holds_alternative<nrbf::Null>(v)) break;
    o = &doc.Get(std::get<nrbf::ObjectRef>(v));
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
}

TEST(Malformed, MillionNestedClassesTruncated) {
  constexpr int kDepth = 1'000'000;
  auto w = Begin();
  const nrbf::MemberSpec members[] = {{"next", Obj()}, {"value", Prim(PrimitiveType::Int32)}};
  w.ClassWithMembersAndTypes(1, "Node", members, 100);
  for (int i = 2; i <= kDepth; ++i) w.ClassWithId(i, 1);
  // no innermost value, no MessageEnd: a million unfinished objects
  ExpectError(w.Bytes(), "truncated");
  // The same writer goes on, so the stream that just failed is now completed and must read.
  w.ObjectNull();
  // The innermost node completes first and takes 0. Each later value goes one node outwards, so
  // node 1 gets the last one, 999999.
  for (int i = 0; i < kDepth; ++i) w.Int32(i);
  w.MessageEnd();
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  EXPECT_EQ(doc.objects.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(std::get<nrbf::Primitive>(*doc.Find(1)->AsClass()->Member("value")).AsInt64(), kDepth - 1);
}

TEST(Malformed, MillionNestedJaggedArraysUnterminated) {
  constexpr int kDepth = 1'000'000;
  nrbf::StreamWriter w;
  w.Header(1);
  for (int i = 1; i <= kDepth; ++i) {
    // Two items each, but only the first is ever begun. MessageEnd therefore arrives inside the
    // innermost array, which still lacks both.
    const std::int32_t len[] = {2};
    w.BinaryArray(i, nrbf::BinaryArrayType::Jagged, len, {}, TypeSpec{BinaryType::ObjectArray, {}, {}, 0});
  }
  w.MessageEnd();
  ExpectError(w.Bytes(), "MessageEnd while object id 1000000 still expects 2 more items");
}

// ---------------------------------------------------------------- structure

TEST(Malformed, Empty) { ExpectError({}, "empty stream"); }

TEST(Malformed, NoHeader) {
  nrbf::StreamWriter w;
  w.BinaryObjectString(1, "x");
  w.MessageEnd();
  ExpectError(w.Bytes(), "does not start with a SerializationHeaderRecord");
}

TEST(Malformed, BadVersion) {
  nrbf::StreamWriter w;
  // The header is written field by field to choose the version: root id 1, header id -1, then
  // major 2 and minor 0.
  w.Byte(0);
  w.Int32(1);
  w.Int32(-1);
  w.Int32(2);
  w.Int32(0);
  w.MessageEnd();
  ExpectError(w.Bytes(), "unsupported format version 2.0");
}

TEST(Malformed, SecondHeader) {
  auto w = Begin();
  w.Header(1);
  ExpectError(w.Bytes(), "a second SerializationHeaderRecord");
}

TEST(Malformed, MissingMessageEnd) {
  auto w = Begin();
  w.BinaryObjectString(1, "x");
  // The string is complete, so the reader is asking for the next record when the bytes run out.
  ExpectError(w.Bytes(), "truncated stream: record type needs 1 bytes, 0 left");
}

TEST(Malformed, UnknownRecordTypes) {
  for (std::uint8_t t : {18, 19, 20, 23, 0x7f, 0xff}) {
    auto w = Begin();
    w.Byte(t);
    w.MessageEnd();
    ExpectError(w.Bytes(), "unknown record type " + std::to_string(t));
  }
  // These two are the format's method call and method return records, refused with a message of
  // their own instead of as unknown.
  for (std::uint8_t t : {21, 22}) {
    auto w = Begin();
    w.Byte(t);
    ExpectError(w.Bytes(), "not supported");
  }
}

TEST(Malformed, RecordsOutOfPlace) {
  {
    auto w = Begin();
    w.MemberReference(1);
    ExpectError(w.Bytes(), "MemberReference outside of an object");
  }
  {
    auto w = Begin();
    w.MemberPrimitiveTyped(nrbf::Primitive::Int32(3));
    ExpectError(w.Bytes(), "MemberPrimitiveTyped outside of an object");
  }
  {
    auto w = Begin();
    w.ObjectNullMultiple256(3);
    ExpectError(w.Bytes(), "outside of an array's items");
  }
  {
    auto w = Begin();
    const nrbf::MemberSpec members[] = {{"a", Obj()}, {"b", Obj()}};
    w.ClassWithMembersAndTypes(1, "C", members, 100);
    // The run would fill both members exactly, yet it is refused: null runs may stand only for
    // array items.
    w.ObjectNullMultiple256(2);
    ExpectError(w.Bytes(), "outside of an array's items");
  }
}

TEST(Malformed, InvalidTypeCodes) {
  // The valid codes end at 7, so 8 is the first one past them.
  for (std::uint8_t bt : {8, 9, 0xff}) {
    auto w = Begin();
    w.Byte(4);
    w.Int32(1);
    w.LengthPrefixedString("C");
    w.Int32(1);
    w.LengthPrefixedString("a");
    w.Byte(bt);
    ExpectError(w.Bytes(), "invalid BinaryTypeEnum");
  }
  // 0, 4 and 19 are not in the enumeration. 17 and 18 are its Null and String codes, which a
  // primitive member may not use.
  for (std::uint8_t pt : {0, 4, 17, 18, 19, 0xff}) {
    auto w = Begin();
    w.Byte(4);
    w.Int32(1);
    w.LengthPrefixedString("C");
    w.Int32(1);
    w.LengthPrefixedString("a");
    w.Byte(0);
    w.Byte(pt);
    ExpectError(w.Bytes(), "invalid PrimitiveTypeEnum");
  }
  {
    auto w = Begin();
    w.Byte(7);
    w.Int32(1);
    w.Byte(6);  // no such BinaryArrayTypeEnum
    ExpectError(w.Bytes(), "invalid BinaryArrayTypeEnum 6");
  }
  {
    auto w = Begin();
    // Two lengths make the writer declare rank 2, while a Single array must have rank 1.
    const std::int32_t lengths[] = {1, 1};
    w.BinaryArray(1, nrbf::BinaryArrayType::Single, lengths, {}, Obj());
    ExpectError(w.Bytes(), "invalid Rank 2");
  }
  {
    auto w = Begin();
    w.BinaryArraySingle(1, -1, Obj());
    ExpectError(w.Bytes(), "negative array length -1");
  }
  {
    auto w = Begin();
    w.ArraySingleObject(1, -3);
    ExpectError(w.Bytes(), "negative array length -3");
  }
}

TEST(Malformed, BadPrimitiveValues) {
  {
    auto w = Begin();
    w.ArraySingleObject(1, 1);
    w.Byte(8);
    w.Byte(3);     // Char
    // 0xc0 cannot begin any well-formed UTF-8 sequence, so the error does not depend on the bytes
    // after it.
    w.Byte(0xc0);  // not UTF-8
    w.MessageEnd();
    ExpectError(w.Bytes(), "Char value is not one well-formed UTF-8 character");
  }
  {
    auto w = Begin();
    w.ArraySingleObject(1, 1);
    w.Byte(8);
    w.Byte(5);  // Decimal
    // A Decimal is stored as text, so its content has to be checked as well as its length.
    w.LengthPrefixedString("12x");
    w.MessageEnd();
    ExpectError(w.Bytes(), "is not a decimal number");
  }
}

TEST(Malformed, RootIdNamesNothing) {
  auto w = Begin(7);
  w.BinaryObjectString(1, "x");
  w.MessageEnd();
  // The header comes first, but whether its root exists is known only after the last record.
  ExpectError(w.Bytes(), "RootId 7 names no object");
}

TEST(Malformed, NullRoot) {
  {
    auto w = Begin(0);
    w.MessageEnd();
    EXPECT_EQ(nrbf::Read(w.Bytes()).RootObject(), nullptr);
  }
  {
    auto w = Begin(1);
    // The header names root 1 but a null record stands in its place. That reads as a null root,
    // whereas a root id with neither an object nor a null is an error.
    w.ObjectNull();
    w.MessageEnd();
    EXPECT_EQ(nrbf::Read(w.Bytes()).RootObject(), nullptr);
  }
}

TEST(Malformed, TrailingBytes) {
  auto w = Begin();
  w.BinaryObjectString(1, "x");
  w.MessageEnd();
  const std::size_t end = w.Bytes().size();
  w.Byte(0xAB);
  w.Byte(0xCD);
  const nrbf::Document doc = nrbf::Read(w.Bytes());
  // The default options accept the extra bytes and endOffset tells where they begin; the strict
  // error points to the same place.
  EXPECT_EQ(doc.endOffset, end);
  nrbf::ReaderOptions strict;
  strict.allowTrailingBytes = false;
  const auto e = ExpectError(w.Bytes(), "2 bytes follow the MessageEnd record", strict);
  EXPECT_EQ(e.offset(), end);
}

TEST(Malformed, InvalidUtf8Policies) {
  auto w = Begin();
  // The string is 6 bytes long, so its prefix takes one byte and the text starts here. The bad
  // 0xff is its third byte, hence the error at this offset plus 2.
  const std::size_t at = w.Bytes().size() + 1 + 4 + 1;  // record type, id, length prefix
  // The literal is split because "\xffc" would be read as one longer hex escape.
  w.BinaryObjectString(1, "ab\xff" "c\xe2\x82");
  w.MessageEnd();
  // The lone 0xff becomes one replacement character, and the cut-off sequence e2 82 becomes one as
  // well, not one for each byte.
  EXPECT_EQ(nrbf::Read(w.Bytes()).RootObject()->AsString()->value, "ab\xEF\xBF\xBD" "c\xEF\xBF\xBD");
  nrbf::ReaderOptions keep;
  keep.utf8 = nrbf::Utf8Policy::Preserve;
  EXPECT_EQ(nrbf::Read(w.Bytes(), keep).RootObject()->AsString()->value, "ab\xff" "c\xe2\x82");
  nrbf::ReaderOptions reject;
  reject.utf8 = nrbf::Utf8Policy::Reject;
  const auto e = ExpectError(w.Bytes(), "invalid UTF-8 in string value", reject);
  EXPECT_EQ(e.offset(), at + 2);
}

TEST(Malformed, ErrorMessageFormat) {
  const nrbf::ReadError e(0x1a2, "something is wrong");
  // The offset appears in decimal and in hex: 0x1a2 is 256 + 160 + 2 = 418. problem() gives the
  // text without this prefix.
  EXPECT_STREQ(e.what(), "NRBF read error at offset 418 (0x1a2): something is wrong");
  EXPECT_EQ(e.offset(), 0x1a2u);
  EXPECT_EQ(e.problem(), "something is wrong");
}

}  // namespace
