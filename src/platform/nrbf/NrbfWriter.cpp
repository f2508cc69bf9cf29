/*
 * Encodes NRBF records by appending their bytes to out_, with integers little-endian and strings
 * length-prefixed. The record methods write a record type and then its fields in the order the
 * format fixes, sharing helpers for class descriptions, type descriptions and primitive values.
 * Class records, and array records other than ArraySinglePrimitive, stop before their values, so
 * the caller must append exactly the members or items announced. The caller also owns the order of
 * the whole stream: Header first, MessageEnd last, and ids that match between records.
 */
#include "platform/nrbf/NrbfWriter.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "platform/nrbf/Utf8.h"

namespace platform::nrbf {

static_assert(std::endian::native == std::endian::little,
              "[MS-NRBF] is little-endian; this code copies integers as they are in memory");

// The width written is sizeof(T), so the argument's type decides the format: callers cast to the
// exact type first. Int32(1) becomes 01 00 00 00.
template <typename T>
void StreamWriter::Fixed(T v) {
  std::uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // little-endian, like the targets
  out_.insert(out_.end(), b, b + sizeof(T));
}

void StreamWriter::Int32(std::int32_t v) { Fixed(v); }

// The prefix counts bytes, not characters, and holds seven bits per byte, lowest first, with the
// top bit set while more follow. A length of 300 is written as AC 02. The size limit keeps the
// prefix within five bytes.
void StreamWriter::LengthPrefixedString(std::string_view s) {
  if (s.size() > 0x7FFFFFFFu) throw std::length_error("NRBF string longer than 2^31 - 1 bytes");
  auto n = static_cast<std::uint32_t>(s.size());
  // The test comes last so that an empty string still gets its single 00 length byte.
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    out_.push_back(b);
  } while (n != 0);
  out_.insert(out_.end(), s.begin(), s.end());
}

void StreamWriter::Header(ObjectId rootId, std::int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  // Major version 1, then minor version 0.
  Int32(1);
  Int32(0);
}

void StreamWriter::BinaryLibrary(LibraryId id, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(id);
  LengthPrefixedString(name);
}

// The part common to the four class records that define a layout. The order of the names is also
// the order in which the member values must follow.
void StreamWriter::ClassInfo(ObjectId id, std::string_view className, std::span<const std::string> memberNames) {
  Int32(id);
  LengthPrefixedString(className);
  Int32(static_cast<std::int32_t>(memberNames.size()));
  for (const auto& n : memberNames) LengthPrefixedString(n);
}

void StreamWriter::TypeAdditionalInfo(const TypeSpec& spec) {
  switch (spec.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      Byte(static_cast<std::uint8_t>(spec.primitive));
      break;
    case BinaryType::SystemClass:
      LengthPrefixedString(spec.className);
      break;
    case BinaryType::Class:
      LengthPrefixedString(spec.className);
      Int32(spec.libraryId);
      break;
    // String, Object, ObjectArray and StringArray are complete with their type byte; anything
    // written here would be read as the next field.
    default:
      break;
  }
}

// Two passes, because the format puts all the type bytes before the first additional info. An
// Int32 member followed by a String member gives 00 01 08: the types Primitive and String, then
// the Int32 code for the first.
void StreamWriter::MemberTypeInfo(std::span<const MemberSpec> members) {
  for (const auto& m : members) Byte(static_cast<std::uint8_t>(m.type.type));
  for (const auto& m : members) TypeAdditionalInfo(m.type);
}

namespace {
std::vector<std::string> Names(std::span<const MemberSpec> members) {
  std::vector<std::string> names;
  names.reserve(members.size());
  for (const auto& m : members) names.push_back(m.name);
  return names;
}
}  // namespace

void StreamWriter::ClassWithMembersAndTypes(ObjectId id, std::string_view className,
                                            std::span<const MemberSpec> members, LibraryId library) {
  Record(RecordType::ClassWithMembersAndTypes);
  ClassInfo(id, className, Names(members));
  MemberTypeInfo(members);
  // The library id comes after the type info, not beside the class name; it should be the id given
  // to a BinaryLibrary record.
  Int32(library);
}

void StreamWriter::SystemClassWithMembersAndTypes(ObjectId id, std::string_view className,
                                                  std::span<const MemberSpec> members) {
  Record(RecordType::SystemClassWithMembersAndTypes);
  ClassInfo(id, className, Names(members));
  MemberTypeInfo(members);
}

void StreamWriter::ClassWithMembers(ObjectId id, std::string_view className, std::span<const std::string> memberNames,
                                    LibraryId library) {
  Record(RecordType::ClassWithMembers);
  ClassInfo(id, className, memberNames);
  Int32(library);
}

void StreamWriter::SystemClassWithMembers(ObjectId id, std::string_view className,
                                          std::span<const std::string> memberNames) {
  Record(RecordType::SystemClassWithMembers);
  ClassInfo(id, className, memberNames);
}

// Reuses the layout of an earlier class record: `metadataId` is the object id of the record that
// carried it, and the member values follow in that layout's order and types.
void StreamWriter::ClassWithId(ObjectId id, ObjectId metadataId) {
  Record(RecordType::ClassWithId);
  Int32(id);
  Int32(metadataId);
}

void StreamWriter::BinaryObjectString(ObjectId id, std::string_view value) {
  Record(RecordType::BinaryObjectString);
  Int32(id);
  LengthPrefixedString(value);
}

void StreamWriter::BinaryArray(ObjectId id, BinaryArrayType arrayType, std::span<const std::int32_t> lengths,
                               std::span<const std::int32_t> lowerBounds, const TypeSpec& itemType) {
  Record(RecordType::BinaryArray);
  Int32(id);
  Byte(static_cast<std::uint8_t>(arrayType));
  // The number of lengths is the array's rank.
  Int32(static_cast<std::int32_t>(lengths.size()));
  for (auto l : lengths) Int32(l);
  const bool offsets = arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset ||
                       arrayType == BinaryArrayType::RectangularOffset;
  if (offsets) {
    // Bounds appear only for the offset kinds, one per dimension, with 0 for those not supplied. A
    // RectangularOffset array with lengths 2, 3 and the single bound 1 writes rank 2, lengths 2, 3
    // and bounds 1, 0.
    for (std::size_t i = 0; i < lengths.size(); ++i) Int32(i < lowerBounds.size() ? lowerBounds[i] : 0);
  }
  Byte(static_cast<std::uint8_t>(itemType.type));
  TypeAdditionalInfo(itemType);
}

void StreamWriter::ArraySingleObject(ObjectId id, std::int32_t length) {
  Record(RecordType::ArraySingleObject);
  Int32(id);
  Int32(length);
}

void StreamWriter::ArraySingleString(ObjectId id, std::int32_t length) {
  Record(RecordType::ArraySingleString);
  Int32(id);
  Int32(length);
}

// The type is written once and the items carry no tag, while PrimitiveValue encodes each by its
// own type. Every item must therefore be of `type`: an Int64 among Int32 items would take eight
// bytes and shift all that follows.
void StreamWriter::ArraySinglePrimitive(ObjectId id, PrimitiveType type, std::span<const Primitive> items) {
  Record(RecordType::ArraySinglePrimitive);
  Int32(id);
  Int32(static_cast<std::int32_t>(items.size()));
  Byte(static_cast<std::uint8_t>(type));
  for (const auto& p : items) PrimitiveValue(p);
}

void StreamWriter::MemberPrimitiveTyped(const Primitive& value) {
  Record(RecordType::MemberPrimitiveTyped);
  Byte(static_cast<std::uint8_t>(value.type));
  PrimitiveValue(value);
}

// Writes the bare value, so the reader must already know its type. The variant must hold the
// alternative that `type` calls for, otherwise std::get throws std::bad_variant_access. Integers
// are cast to their width without a range check, so they must fit already: 300 as a Byte would
// come out as 44.
void StreamWriter::PrimitiveValue(const Primitive& p) {
  const auto i64 = [&] { return std::get<std::int64_t>(p.value); };
  const auto u64 = [&] { return std::get<std::uint64_t>(p.value); };
  switch (p.type) {
    case PrimitiveType::Boolean: Byte(std::get<bool>(p.value) ? 1 : 0); break;
    case PrimitiveType::Byte: Byte(static_cast<std::uint8_t>(u64())); break;
    case PrimitiveType::SByte: Byte(static_cast<std::uint8_t>(static_cast<std::int8_t>(i64()))); break;
    case PrimitiveType::Int16: Fixed(static_cast<std::int16_t>(i64())); break;
    case PrimitiveType::UInt16: Fixed(static_cast<std::uint16_t>(u64())); break;
    case PrimitiveType::Int32: Fixed(static_cast<std::int32_t>(i64())); break;
    case PrimitiveType::UInt32: Fixed(static_cast<std::uint32_t>(u64())); break;
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan: Fixed(i64()); break;
    case PrimitiveType::UInt64:
    case PrimitiveType::DateTime: Fixed(u64()); break;
    // Held as a double in memory but four bytes in the stream, hence the cast before Fixed.
    case PrimitiveType::Single: Fixed(static_cast<float>(std::get<double>(p.value))); break;
    case PrimitiveType::Double: Fixed(std::get<double>(p.value)); break;
    // A char has no length prefix, unlike Decimal below, and its size varies with the character.
    case PrimitiveType::Char: {
      std::string s;
      utf8::Append(s, std::get<char32_t>(p.value));
      out_.insert(out_.end(), s.begin(), s.end());
      break;
    }
    case PrimitiveType::Decimal: LengthPrefixedString(std::get<std::string>(p.value)); break;
    case PrimitiveType::Null:
    case PrimitiveType::String:
      throw std::invalid_argument("NRBF primitive of type Null/String has no raw value");
  }
}

void StreamWriter::MemberReference(ObjectId idRef) {
  Record(RecordType::MemberReference);
  Int32(idRef);
}

void StreamWriter::ObjectNull() { Record(RecordType::ObjectNull); }

void StreamWriter::ObjectNullMultiple256(std::uint8_t count) {
  Record(RecordType::ObjectNullMultiple256);
  Byte(count);
}

void StreamWriter::ObjectNullMultiple(std::int32_t count) {
  Record(RecordType::ObjectNullMultiple);
  Int32(count);
}

// Picks the shortest record for a run of nulls, and writes nothing for an empty run.
void StreamWriter::NullRun(std::uint32_t count) {
  // ObjectNullMultiple holds a signed 32-bit count, so longer runs are split. A run of 4294967295
  // becomes two full records and leaves 1, written as a plain ObjectNull.
  while (count > 0x7FFFFFFFu) {
    ObjectNullMultiple(0x7FFFFFFF);
    count -= 0x7FFFFFFFu;
  }
  if (count == 0) return;
  if (count == 1) {
    ObjectNull();
  } else if (count < 256) {
    ObjectNullMultiple256(static_cast<std::uint8_t>(count));
  } else {
    ObjectNullMultiple(static_cast<std::int32_t>(count));
  }
}

void StreamWriter::MessageEnd() { Record(RecordType::MessageEnd); }

}  // namespace platform::nrbf
