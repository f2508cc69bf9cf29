#pragma once
// Neutral records decoded from a .NET Remoting Binary Format ([MS-NRBF]) stream.
//
// A stream is decoded into a Document: a table of the objects the stream defines (strings,
// class instances, arrays), each under the object id the stream gave it, plus the libraries
// and the root. A member or array item that holds an object is an ObjectRef naming the
// object's id and its position in Document::objects; the graph is therefore flat (no nested
// ownership), so walking it needs no recursion and cycles are harmless.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <variant>
#include <vector>

namespace platform::nrbf {

using ObjectId = std::int32_t;
using LibraryId = std::int32_t;

// RecordTypeEnumeration ([MS-NRBF] 2.1.2.1).
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// BinaryTypeEnumeration ([MS-NRBF] 2.1.2.2).
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// PrimitiveTypeEnumeration ([MS-NRBF] 2.1.2.3). 4 is unused by the standard.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// BinaryArrayTypeEnumeration ([MS-NRBF] 2.1.2.4).
enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

std::string_view ToString(RecordType type);
std::string_view ToString(PrimitiveType type);
std::string_view ToString(BinaryType type);

// A primitive value (a member of primitive type, an item of a primitive array, or a
// MemberPrimitiveTyped record). The alternative held depends on `type`:
//   Boolean -> bool; Byte, UInt16, UInt32, UInt64 -> std::uint64_t;
//   SByte, Int16, Int32, Int64, TimeSpan (ticks) -> std::int64_t;
//   DateTime -> std::uint64_t (the raw 64 bits: ticks plus the kind in the top two bits);
//   Single, Double -> double; Char -> char32_t (a Unicode scalar value);
//   Decimal -> std::string (the decimal's invariant-culture text, as the stream carries it).
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::variant<bool, std::int64_t, std::uint64_t, double, char32_t, std::string> value = std::int64_t{0};

  static Primitive Int32(std::int32_t v) { return {PrimitiveType::Int32, std::int64_t{v}}; }
  static Primitive Of(PrimitiveType t, std::int64_t v) { return {t, v}; }

  // The value as a signed integer when it is one of the integer types and fits; else nullopt.
  std::optional<std::int64_t> AsInt64() const;
  friend bool operator==(const Primitive&, const Primitive&) = default;
};

struct Null {
  friend bool operator==(Null, Null) = default;
};

// A member or item that holds an object. After a successful read `index` is the object's
// position in Document::objects.
struct ObjectRef {
  ObjectId id = 0;
  std::size_t index = 0;
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

using Value = std::variant<Null, Primitive, ObjectRef>;

// The declared type of a member or of an array's items (BinaryTypeEnumeration plus its
// additional info).
struct TypeSpec {
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray only
  std::string className;                          // SystemClass and Class only
  LibraryId libraryId = 0;                        // Class only
  friend bool operator==(const TypeSpec&, const TypeSpec&) = default;
};

// The layout of a class as defined by a class record: its name, library and members.
// Later ClassWithId records reuse it.
struct ClassLayout {
  ObjectId definedBy = 0;                 // object id of the record that carried the layout
  RecordType record = RecordType::ClassWithMembersAndTypes;
  std::string name;                       // e.g. "Word", "System.Collections.Generic.List`1[[...]]"
  std::optional<LibraryId> libraryId;     // nullopt: the system library (mscorlib)
  std::vector<std::string> memberNames;
  std::optional<std::vector<TypeSpec>> memberTypes;  // nullopt for ClassWithMembers/SystemClassWithMembers

  // Index of the member called `name`, or nullopt.
  std::optional<std::size_t> MemberIndex(std::string_view name) const;
};

struct StringObject {
  std::string value;  // UTF-8 (see ReaderOptions::utf8)
};

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> members;  // in the order of layout->memberNames

  // The value of the member called `name`, or nullptr when the class has no such member.
  const Value* Member(std::string_view name) const;
};

// One non-null item of an array.
struct ArrayEntry {
  std::uint32_t index = 0;  // flattened (row-major) item index
  Value value;
};

struct ArrayObject {
  RecordType record = RecordType::BinaryArray;  // BinaryArray or ArraySingle*
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<std::int32_t> lengths;      // one per dimension
  std::vector<std::int32_t> lowerBounds;  // one per dimension (zeros unless *Offset)
  TypeSpec itemType;                      // ArraySingleObject: Object; ArraySingleString: String
  std::uint32_t length = 0;               // number of items (product of lengths)
  // The items that are not null, in ascending index order; every other index holds null.
  // (Runs of nulls cost one record in the stream; storing them sparsely keeps memory
  // proportional to the stream's size.)
  std::vector<ArrayEntry> entries;

  // The item at `index` (< length): Null when no entry holds it. O(log entries).
  Value At(std::uint32_t index) const;
};

struct Object {
  ObjectId id = 0;
  std::size_t offset = 0;  // byte offset of the record that defined the object
  RecordType record = RecordType::BinaryObjectString;
  std::variant<StringObject, ClassObject, ArrayObject> body;

  const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
  const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
  const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&body); }
};

struct Library {
  LibraryId id = 0;
  std::string name;
  std::size_t offset = 0;
};

struct Header {
  ObjectId rootId = 0;
  std::int32_t headerId = 0;
  std::int32_t majorVersion = 1;
  std::int32_t minorVersion = 0;
};

// Object id -> position in Document::objects. The ids .NET writers hand out are small
// positive integers: those up to a limit (set by the reader from the stream's size, so the
// table stays proportional to it) live in a dense table, any others in an ordered map
// (O(log n) whatever the ids: a hash map could be made quadratic by chosen ids).
class ObjectIndex {
 public:
  explicit ObjectIndex(std::size_t denseLimit = 1024) : denseLimit_(denseLimit) {}
  std::optional<std::size_t> Find(ObjectId id) const;
  // Adds id -> index; false (and no change) when `id` is already present.
  bool Insert(ObjectId id, std::size_t index);
  std::size_t size() const { return size_; }

 private:
  std::size_t denseLimit_;
  std::vector<std::uint32_t> dense_;  // id -> index + 1 (0: absent), for 0 < id <= denseLimit_
  std::map<ObjectId, std::size_t> sparse_;
  std::size_t size_ = 0;
};

struct Document {
  Header header;
  std::vector<Object> objects;    // in stream order
  std::vector<Library> libraries;  // in stream order
  std::optional<std::size_t> root;  // index into objects; nullopt: the root is null
  std::size_t endOffset = 0;        // offset just past the MessageEnd record

  const Object* RootObject() const { return root ? &objects[*root] : nullptr; }
  const Object* Find(ObjectId id) const;
  const Object& Get(const ObjectRef& ref) const { return objects[ref.index]; }
  const Library* FindLibrary(LibraryId id) const;

  // Built by the reader: object id -> index into objects; library id -> index into libraries.
  ObjectIndex objectIndex;
  std::map<LibraryId, std::size_t> libraryIndex;
};

}  // namespace platform::nrbf
