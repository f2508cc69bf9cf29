#pragma once
// A low-level [MS-NRBF] record writer: one call per record (or per raw value), in stream
// order. The caller chooses object ids and is responsible for the stream's consistency
// (every member value written, ids unique, libraries written before use). Used by the word
// list writer (vocabulary/WordListFile.h) and by tests that need hand-made streams.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfTypes.h"

namespace platform::nrbf {

struct MemberSpec {
  std::string name;
  TypeSpec type;
};

class StreamWriter {
 public:
  // SerializationHeaderRecord, version 1.0.
  void Header(ObjectId rootId, std::int32_t headerId = -1);
  void BinaryLibrary(LibraryId id, std::string_view name);

  // Class records. Member values follow as further calls: PrimitiveValue() for members of
  // type Primitive in the typed records, records otherwise.
  void ClassWithMembersAndTypes(ObjectId id, std::string_view className, std::span<const MemberSpec> members,
                                LibraryId library);
  void SystemClassWithMembersAndTypes(ObjectId id, std::string_view className, std::span<const MemberSpec> members);
  void ClassWithMembers(ObjectId id, std::string_view className, std::span<const std::string> memberNames,
                        LibraryId library);
  void SystemClassWithMembers(ObjectId id, std::string_view className, std::span<const std::string> memberNames);
  void ClassWithId(ObjectId id, ObjectId metadataId);

  void BinaryObjectString(ObjectId id, std::string_view value);

  // Array records. Items follow as further calls (records, or raw values for primitive items),
  // except for ArraySinglePrimitive, which writes its items itself.
  void BinaryArray(ObjectId id, BinaryArrayType arrayType, std::span<const std::int32_t> lengths,
                   std::span<const std::int32_t> lowerBounds, const TypeSpec& itemType);
  void BinaryArraySingle(ObjectId id, std::int32_t length, const TypeSpec& itemType) {
    const std::int32_t lengths[] = {length};
    BinaryArray(id, BinaryArrayType::Single, lengths, {}, itemType);
  }
  void ArraySingleObject(ObjectId id, std::int32_t length);
  void ArraySingleString(ObjectId id, std::int32_t length);
  void ArraySinglePrimitive(ObjectId id, PrimitiveType type, std::span<const Primitive> items);

  void MemberPrimitiveTyped(const Primitive& value);
  void MemberReference(ObjectId idRef);
  void ObjectNull();
  void ObjectNullMultiple256(std::uint8_t count);
  void ObjectNullMultiple(std::int32_t count);
  // `count` consecutive null items the way .NET/Mono write them: 1 -> ObjectNull,
  // 2..255 -> ObjectNullMultiple256, 256 or more -> ObjectNullMultiple. Nothing for 0.
  void NullRun(std::uint32_t count);
  void MessageEnd();

  // Raw pieces.
  void PrimitiveValue(const Primitive& value);  // MemberPrimitiveUnTyped: the value alone
  void Byte(std::uint8_t b) { out_.push_back(b); }
  void Int32(std::int32_t v);
  void LengthPrefixedString(std::string_view s);

  const std::vector<std::uint8_t>& Bytes() const { return out_; }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  void Record(RecordType t) { out_.push_back(static_cast<std::uint8_t>(t)); }
  void ClassInfo(ObjectId id, std::string_view className, std::span<const std::string> memberNames);
  void MemberTypeInfo(std::span<const MemberSpec> members);
  void TypeAdditionalInfo(const TypeSpec& spec);
  template <typename T>
  void Fixed(T v);

  std::vector<std::uint8_t> out_;
};

}  // namespace platform::nrbf
