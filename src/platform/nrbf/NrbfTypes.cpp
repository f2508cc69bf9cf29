/*
 * Gives the enumerations printable names and implements the lookups on a decoded Document. An id
 * goes through ObjectIndex to a position in Document::objects; from there a class member is found
 * by name through the shared ClassLayout, and an array item by binary search over the sparse
 * entries. The lookups report absence as nullopt, nullptr or Null instead of throwing. They rely
 * on the tables agreeing with each other: positions taken from an index are used without a bounds
 * check.
 */
#include "platform/nrbf/NrbfTypes.h"

#include <algorithm>

namespace platform::nrbf {

std::string_view ToString(RecordType type) {
  switch (type) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  // Reached when a raw byte with no enumerator, such as 18, was cast to RecordType; the switch has
  // no default, so compilers can warn when a new enumerator lacks a name.
  return "unknown record type";
}

std::string_view ToString(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  return "unknown primitive type";
}

std::string_view ToString(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return "unknown binary type";
}

// Chooses the variant alternative from `type`, so the two must agree or std::get throws
// std::bad_variant_access. TimeSpan is also stored as std::int64_t, yet yields nullopt because it
// is not one of the integer types listed here.
std::optional<std::int64_t> Primitive::AsInt64() const {
  switch (type) {
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
      return std::get<std::int64_t>(value);
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: {
      const auto v = std::get<std::uint64_t>(value);
      // Only UInt64 can exceed this bound when the value fits its type: 9223372036854775807
      // converts, 9223372036854775808 gives nullopt.
      if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<std::int64_t>(v);
    }
    default:
      return std::nullopt;
  }
}

// A linear, case-sensitive scan; if a name occurs twice, the first position wins.
std::optional<std::size_t> ClassLayout::MemberIndex(std::string_view memberName) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == memberName) return i;
  }
  return std::nullopt;
}

const Value* ClassObject::Member(std::string_view memberName) const {
  if (!layout) return nullptr;
  const auto i = layout->MemberIndex(memberName);
  // The layout is shared and `members` is filled separately, so the position is checked against
  // this object's own values too. The returned pointer is valid only while `members` is not
  // resized.
  if (!i || *i >= members.size()) return nullptr;
  return &members[*i];
}

Value ArrayObject::At(std::uint32_t index) const {
  // Finds the first entry not below `index`, which needs `entries` in ascending order. With
  // entries at 2 and 5, At(3) lands on 5, the indexes differ, and the result is Null. An index
  // past the array's length gives Null as well.
  const auto it = std::lower_bound(entries.begin(), entries.end(), index,
                                   [](const ArrayEntry& e, std::uint32_t i) { return e.index < i; });
  if (it != entries.end() && it->index == index) return it->value;
  return Null{};
}

std::optional<std::size_t> ObjectIndex::Find(ObjectId id) const {
  // Zero and negative ids go to the sparse map. An id within the limit is answered from the dense
  // table alone, and one beyond the table's current size is simply absent.
  if (id > 0 && static_cast<std::size_t>(id) <= denseLimit_) {
    if (static_cast<std::size_t>(id) < dense_.size() && dense_[static_cast<std::size_t>(id)] != 0) {
      return dense_[static_cast<std::size_t>(id)] - 1;
    }
    return std::nullopt;
  }
  const auto it = sparse_.find(id);
  if (it == sparse_.end()) return std::nullopt;
  return it->second;
}

bool ObjectIndex::Insert(ObjectId id, std::size_t index) {
  if (id > 0 && static_cast<std::size_t>(id) <= denseLimit_ && index < 0xFFFFFFFFu) {
    const auto i = static_cast<std::size_t>(id);
    // Doubling keeps repeated growth cheap, and the cap of denseLimit_ + 1 still leaves a slot for
    // the highest dense id. With a limit of 1024, a first id of 5 makes 6 slots and a following 6
    // makes 12; from 1001 slots, id 1001 makes 1025 rather than 2002.
    if (i >= dense_.size()) dense_.resize(std::min(std::max(i + 1, dense_.size() * 2), denseLimit_ + 1), 0);
    if (dense_[i] != 0) return false;
    // The shift by one keeps position 0 distinct from an empty slot: the first object is stored as
    // 1.
    dense_[i] = static_cast<std::uint32_t>(index + 1);
  } else {
    if (!sparse_.emplace(id, index).second) return false;
  }
  ++size_;
  return true;
}

// The pointer refers into `objects`, so adding objects can invalidate it.
const Object* Document::Find(ObjectId id) const {
  const auto i = objectIndex.Find(id);
  return i ? &objects[*i] : nullptr;
}

const Library* Document::FindLibrary(LibraryId id) const {
  const auto it = libraryIndex.find(id);
  return it == libraryIndex.end() ? nullptr : &libraries[it->second];
}

}  // namespace platform::nrbf
