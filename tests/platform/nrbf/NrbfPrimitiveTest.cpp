// Every primitive type, every array kind and every class record kind, written with
// StreamWriter and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace nrbf = platform::nrbf;
using nrbf::BinaryType;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::TypeSpec;

namespace {

// The sample values feed three tests, so an entry added here is checked as a class member, as an
// object array item and as the content of a primitive array. The variant alternative has to suit
// the type: the unsigned types and DateTime hold std::uint64_t, the signed ones and TimeSpan
// std::int64_t, and Single a double. 1.5 is exact in 32 bits, so it still compares equal after
// being narrowed and widened again.
std::vector<Primitive> Samples() {
  return {
      {PrimitiveType::Boolean, true},
      {PrimitiveType::Boolean, false},
      {PrimitiveType::Byte, std::uint64_t{255}},
      {PrimitiveType::SByte, std::int64_t{-128}},
      {PrimitiveType::Char, char32_t{U'A'}},
      {PrimitiveType::Char, char32_t{0x0643}},   // ك (2 bytes)
      {PrimitiveType::Char, char32_t{0x20AC}},   // € (3 bytes)
      {PrimitiveType::Char, char32_t{0x1F436}},  // 🐶 (4 bytes)
      {PrimitiveType::Decimal, std::string("-1234.5678")},
      {PrimitiveType::Decimal, std::string("79228162514264337593543950335")},
      {PrimitiveType::Double, 3.141592653589793},
      {PrimitiveType::Double, -0.0},
      {PrimitiveType::Double, std::numeric_limits<double>::infinity()},
      {PrimitiveType::Int16, std::int64_t{-32768}},
      {PrimitiveType::Int32, std::int64_t{std::numeric_limits<std::int32_t>::min()}},
      {PrimitiveType::Int64, std::int64_t{std::numeric_limits<std::int64_t>::max()}},
      {PrimitiveType::Single, 1.5},
      {PrimitiveType::TimeSpan, std::int64_t{-864000000000}},
      {PrimitiveType::DateTime, std::uint64_t{0x48D8B8A9A62D7A00ull}},
      {PrimitiveType::UInt16, std::uint64_t{65535}},
      {PrimitiveType::UInt32, std::uint64_t{4294967295u}},
      {PrimitiveType::UInt64, std::uint64_t{18446744073709551615ull}},
  };
}

// The header names object 1 as the root, so a test starting from here must give its outermost
// record id 1. Library 2 is declared for class records to refer to. Library ids and object ids are
// separate: several tests also use 2 as an object id.
nrbf::StreamWriter Begin() {
  nrbf::StreamWriter w;
  w.Header(1);
  w.BinaryLibrary(2, "Lib");
  return w;
}

TEST(Primitives, TypedClassMembers) {
  const auto samples = Samples();
  std::vector<nrbf::MemberSpec> members;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Member i takes its type from sample i, so the class record announces the types in the same
    // order in which the values follow.
    members.push_back({"m" + std::to_string(i), TypeSpec{BinaryType::Primitive, samples[i].type, {}, 0}});
  }
  auto w = Begin();
  w.ClassWithMembersAndTypes(1, "AllPrimitives", members, 2);
  // The values carry no type of their own here. The reader knows how to decode each one only from
  // the member types above, so both loops must walk the samples in the same order.
  for (const auto& p : samples) w.PrimitiveValue(p);
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  const auto& c = *doc.RootObject()->AsClass();
  ASSERT_EQ(c.members.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(std::get<Primitive>(c.members[i]), samples[i]) << i << " " << nrbf::ToString(samples[i].type);
  }
}

TEST(Primitives, MemberPrimitiveTypedInObjectArray) {
  const auto samples = Samples();
  auto w = Begin();
  w.ArraySingleObject(1, static_cast<std::int32_t>(samples.size()));
  // An object array declares no item type, so each item has to bring its type with it, unlike the
  // member values of the previous test.
  for (const auto& p : samples) w.MemberPrimitiveTyped(p);
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  const auto& a = *doc.RootObject()->AsArray();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(std::get<Primitive>(a.At(static_cast<std::uint32_t>(i))), samples[i]) << i;
  }
}

TEST(Primitives, ArraySinglePrimitiveOfEveryType) {
  // Inner arrays start at 2 because 1 is the outer array.
  nrbf::ObjectId id = 2;
  auto w = Begin();
  const auto samples = Samples();
  w.ArraySingleObject(1, static_cast<std::int32_t>(samples.size()));
  for (const auto& p : samples) {
    // Three copies in a row make a wrong element width visible: if the reader took too few or too
    // many bytes for the first one, the next would start at the wrong place. This matters most for
    // Char and Decimal, whose encoded size depends on the value.
    const Primitive items[] = {p, p, p};
    w.ArraySinglePrimitive(id++, p.type, items);
  }
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  const auto& outer = *doc.RootObject()->AsArray();
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The inner arrays are written in place as items of the outer one, yet they come back as
    // references that doc.Get resolves.
    const auto& inner = *doc.Get(std::get<nrbf::ObjectRef>(outer.At(static_cast<std::uint32_t>(i)))).AsArray();
    EXPECT_EQ(inner.record, nrbf::RecordType::ArraySinglePrimitive);
    EXPECT_EQ(inner.itemType.primitive, samples[i].type);
    ASSERT_EQ(inner.entries.size(), 3u);
    for (const auto& e : inner.entries) EXPECT_EQ(std::get<Primitive>(e.value), samples[i]);
  }
}

TEST(Primitives, NaNSurvives) {
  auto w = Begin();
  const Primitive items[] = {{PrimitiveType::Double, std::numeric_limits<double>::quiet_NaN()}};
  w.ArraySinglePrimitive(1, PrimitiveType::Double, items);
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  // NaN is unequal even to itself, so an equality check could not pass here and NaN is tested
  // apart from the shared samples.
  EXPECT_TRUE(std::isnan(std::get<double>(std::get<Primitive>(doc.RootObject()->AsArray()->At(0)).value)));
}

TEST(Arrays, RectangularWithOffsetsOfPrimitives) {
  auto w = Begin();
  const std::int32_t lengths[] = {2, 3};
  const std::int32_t lower[] = {1, -5};
  w.BinaryArray(1, nrbf::BinaryArrayType::RectangularOffset, lengths, lower,
                TypeSpec{BinaryType::Primitive, PrimitiveType::Int16, {}, 0});
  // The items are written as one flat run of 2 * 3 = 6 values: 0, 10, 20, 30, 40, 50.
  for (int i = 0; i < 6; ++i) w.PrimitiveValue(Primitive{PrimitiveType::Int16, std::int64_t{i * 10}});
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  const auto& a = *doc.RootObject()->AsArray();
  EXPECT_EQ(a.arrayType, nrbf::BinaryArrayType::RectangularOffset);
  EXPECT_EQ(a.lengths, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(a.lowerBounds, (std::vector<std::int32_t>{1, -5}));
  EXPECT_EQ(a.length, 6u);
  // At takes the flat zero-based position, not indices shifted by the lower bounds, so 5 is the
  // last item, 5 * 10 = 50.
  EXPECT_EQ(std::get<Primitive>(a.At(5)).AsInt64(), 50);
}

TEST(Arrays, JaggedOfStringArraysWithNulls) {
  auto w = Begin();
  const std::int32_t lengths[] = {3};
  w.BinaryArray(1, nrbf::BinaryArrayType::Jagged, lengths, {}, TypeSpec{BinaryType::StringArray, {}, {}, 0});
  // This array is item 0 of the outer one and has two slots of its own, which the string and the
  // first null fill. The second null is therefore item 1 of the outer array, and the reference
  // back to object 2 is item 2.
  w.ArraySingleString(2, 2);
  w.BinaryObjectString(3, "x");
  w.ObjectNull();
  w.ObjectNull();
  w.MemberReference(2);
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  const auto& a = *doc.RootObject()->AsArray();
  EXPECT_EQ(std::get<nrbf::ObjectRef>(a.At(0)).id, 2);
  EXPECT_TRUE(std::holds_alternative<nrbf::Null>(a.At(1)));
  EXPECT_EQ(std::get<nrbf::ObjectRef>(a.At(2)).id, 2);
}

TEST(Arrays, SingleOffsetAndClassItems) {
  auto w = Begin();
  const std::int32_t lengths[] = {300};
  const std::int32_t lower[] = {10};
  w.BinaryArray(1, nrbf::BinaryArrayType::SingleOffset, lengths, lower,
                TypeSpec{BinaryType::SystemClass, {}, "System.Version", 0});
  // 299 nulls cover positions 0 to 298, which leaves exactly one of the 300 slots, position 299,
  // for the class below.
  w.ObjectNullMultiple(299);
  const std::string names[] = {"_Major"};
  w.SystemClassWithMembers(2, "System.Version", names);
  // The class record gives member names without types, so the value must state its own type.
  w.MemberPrimitiveTyped(Primitive::Int32(4));
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  const auto& a = *doc.RootObject()->AsArray();
  EXPECT_EQ(a.lowerBounds, (std::vector<std::int32_t>{10}));
  // Nulls take up positions but no entries, so only the class is stored, with its index kept
  // beside it. The lower bound of 10 does not shift that index.
  ASSERT_EQ(a.entries.size(), 1u);
  EXPECT_EQ(a.entries[0].index, 299u);
  const auto& v = *doc.Get(std::get<nrbf::ObjectRef>(a.At(299))).AsClass();
  EXPECT_EQ(v.layout->record, nrbf::RecordType::SystemClassWithMembers);
  EXPECT_FALSE(v.layout->memberTypes.has_value());
  EXPECT_EQ(std::get<Primitive>(*v.Member("_Major")).AsInt64(), 4);
}

TEST(Classes, UntypedClassWithMembersAndReuse) {
  auto w = Begin();
  w.ArraySingleObject(1, 2);
  const std::string names[] = {"name", "count", "child"};
  w.ClassWithMembers(2, "Thing", names, 2);
  w.BinaryObjectString(3, "first");
  w.MemberPrimitiveTyped(Primitive::Int32(7));
  w.ObjectNull();
  // Object 4 borrows the layout of object 2, so only its three values follow, in the order name,
  // count, child. Object 2 must already have been written.
  w.ClassWithId(4, 2);
  w.MemberReference(3);
  // The same member was an Int32 in the first object. It can change to Int64 because this layout
  // fixes no member types.
  w.MemberPrimitiveTyped(Primitive{PrimitiveType::Int64, std::int64_t{-1}});
  w.MemberReference(2);
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  const auto& t1 = *doc.Find(2)->AsClass();
  const auto& t2 = *doc.Find(4)->AsClass();
  EXPECT_EQ(t1.layout->record, nrbf::RecordType::ClassWithMembers);
  EXPECT_EQ(t1.layout->libraryId, 2);
  EXPECT_EQ(t2.layout, t1.layout);
  EXPECT_EQ(doc.Get(std::get<nrbf::ObjectRef>(*t2.Member("name"))).AsString()->value, "first");
  EXPECT_EQ(std::get<Primitive>(*t2.Member("count")).AsInt64(), -1);
  EXPECT_EQ(std::get<nrbf::ObjectRef>(*t2.Member("child")).id, 2);
  // Looking up an unknown member name gives a null pointer rather than an error.
  EXPECT_EQ(t1.Member("missing"), nullptr);
}

TEST(Classes, BinaryLibraryBetweenMembers) {
  // Begin is not used, so that the stream has no library until one turns up between the members.
  nrbf::StreamWriter w;
  w.Header(1);
  const nrbf::MemberSpec members[] = {{"a", TypeSpec{BinaryType::Object, {}, {}, 0}},
                                      {"b", TypeSpec{BinaryType::Primitive, PrimitiveType::Byte, {}, 0}}};
  w.SystemClassWithMembersAndTypes(1, "Holder", members);
  // The library record stands where the value of "a" is expected, but it must not count as that
  // value. If it did, Inner would be taken for "b" and the check for 12 would fail. It has to come
  // before Inner, which refers to library 9.
  w.BinaryLibrary(9, "Late");
  const nrbf::MemberSpec inner[] = {{"x", TypeSpec{BinaryType::String, {}, {}, 0}}};
  w.ClassWithMembersAndTypes(2, "Inner", inner, 9);
  w.BinaryObjectString(3, "deep");
  // Inner has a single member, filled by "deep", so this byte belongs to Holder again and is its
  // "b".
  w.PrimitiveValue(Primitive{PrimitiveType::Byte, std::uint64_t{12}});
  w.MessageEnd();
  const auto doc = nrbf::Read(w.Bytes());
  ASSERT_NE(doc.FindLibrary(9), nullptr);
  EXPECT_EQ(doc.FindLibrary(9)->name, "Late");
  EXPECT_EQ(std::get<Primitive>(*doc.RootObject()->AsClass()->Member("b")).AsInt64(), 12);
}

// The root need not be a class or an array; a string record with the id named in the header will
// do.
TEST(Classes, RootIsAString) {
  auto w = Begin();
  w.BinaryObjectString(1, "just text");
  w.MessageEnd();
  EXPECT_EQ(nrbf::Read(w.Bytes()).RootObject()->AsString()->value, "just text");
}

}  // namespace
