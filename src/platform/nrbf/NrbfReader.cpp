/*
 * Decodes a .NET binary serialization stream ([MS-NRBF]) held in memory into a Document of
 * objects, libraries and a root. Read builds one Reader, whose Run checks the header, repeats Step
 * until MessageEnd, then links references and the root. Nesting lives on an explicit stack of
 * frames instead of recursion, so deep object graphs do not use up the call stack. Objects go into
 * one growing list and are named by index, since references into it would not survive growth.
 * Malformed input ends in a ReadError carrying the byte offset, with no partial result.
 */
#include "platform/nrbf/NrbfReader.h"

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/nrbf/Utf8.h"

namespace platform::nrbf {
namespace {

static_assert(std::endian::native == std::endian::little,
              "[MS-NRBF] is little-endian; this code copies integers as they are in memory");

std::string Hex(std::size_t v) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  // A do loop, so that 0 still yields one digit: 0 becomes "0x0" and 26 becomes "0x1a" (10 gives
  // 'a', then 1 goes in front of it).
  do {
    s.insert(s.begin(), digits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  return "0x" + s;
}

std::string Describe(std::size_t offset, const std::string& problem) {
  // With offset 26 the message begins "NRBF read error at offset 26 (0x1a): ".
  return "NRBF read error at offset " + std::to_string(offset) + " (" + Hex(offset) + "): " + problem;
}

std::string Num(std::int64_t v) { return std::to_string(v); }

// Fewest bytes one raw value of a primitive type can take (0 for types that cannot be raw).
std::size_t MinPrimitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:     // UTF-8: 1 to 4 bytes
    case PrimitiveType::Decimal:  // LengthPrefixedString: at least the length byte
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    // With 0 a size check based on this function could never fail. Its callers pass types that
    // went through ReadPrimitiveType, which refuses these two.
    case PrimitiveType::Null:
    case PrimitiveType::String:
      return 0;
  }
  return 0;
}

bool IsValuePrimitive(std::uint8_t t) {
  // In [MS-NRBF] the value 4 is unused, and 17 and 18 stand for Null and String, which have no raw
  // form.
  return t >= 1 && t <= 16 && t != 4;
}

// "[-]digits[.digits]": the invariant-culture text .NET writes for a Decimal.
bool IsDecimalText(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  // Digits on both sides of the dot count together, so "5." and ".5" pass while ".", "-" and ""
  // fail for lack of a digit.
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Requiring i to reach the end rejects trailing text such as "1.5x" or a second dot.
  return digits > 0 && i == s.size();
}

class Reader {
 public:
  // The options are copied but the bytes are only viewed, so the buffer has to stay alive until
  // Run returns.
  Reader(std::span<const std::uint8_t> bytes, const ReaderOptions& options) : bytes_(bytes), options_(options) {
    // Every object record takes at least 6 bytes, so no more objects than this can exist.
    doc_.objectIndex = ObjectIndex(bytes.size() / 6 + 16);
  }

  // Works once per Reader: it moves doc_ out at the end and never resets the position or the
  // stacks.
  Document Run() {
    ReadHeader();
    while (!done_) Step();
    // Taken before the trailing-bytes check, so a caller that allows trailing bytes can tell where
    // the message stopped.
    doc_.endOffset = pos_;
    if (!options_.allowTrailingBytes && pos_ != bytes_.size()) {
      Fail(pos_, Num(static_cast<std::int64_t>(bytes_.size() - pos_)) + " bytes follow the MessageEnd record");
    }
    // Has to wait for the whole stream, because a MemberReference may name an object whose record
    // comes later.
    ResolveReferences();
    ResolveRoot();
    // doc_ is a member, not a local, so without the explicit move the whole document would be
    // copied.
    return std::move(doc_);
  }

 private:
  // An object whose member values or items are still being read.
  struct Frame {
    std::size_t object;          // index into doc_.objects
    // Counts consumed positions, nulls included, so for arrays it can be ahead of the number of
    // stored entries.
    std::uint32_t next = 0;      // next member / item index
    std::uint32_t count = 0;     // member / item count
    bool isArray = false;
    // A plain pointer is enough: the layout is a separate heap object, so it stays put when
    // doc_.objects grows and moves its elements.
    const ClassLayout* layout = nullptr;  // class frames (kept alive by the object's shared_ptr)
    // Null marks an array whose items arrive as records instead of raw values.
    PrimitiveType rawItems = PrimitiveType::Null;  // array frames: items are raw values of this type
  };

  // A MemberReference waiting for the whole stream to be read.
  struct Pending {
    // Object and slot are indices because both the object list and the value vectors can still
    // grow while the reference waits.
    std::size_t object;
    std::size_t slot;  // index into members (class) or entries (array)
    ObjectId id;
    std::size_t offset;
  };

  // Being noreturn, it may end a switch case without a break and close a function that returns a
  // value.
  [[noreturn]] void Fail(std::size_t offset, const std::string& problem) const { throw ReadError(offset, problem); }

  // The subtraction is unsigned and would wrap to a huge number if pos_ passed the end, so a read
  // has to check the space before it moves pos_.
  std::size_t Left() const { return bytes_.size() - pos_; }

  void Need(std::size_t n, const char* what) const {
    // Compares with what is left instead of adding n to pos_, a sum that could overflow.
    if (Left() < n) {
      Fail(pos_, std::string("truncated stream: ") + what + " needs " + Num(static_cast<std::int64_t>(n)) +
                     " bytes, " + Num(static_cast<std::int64_t>(Left())) + " left");
    }
  }

  std::uint8_t U8(const char* what) {
    Need(1, what);
    return bytes_[pos_++];
  }

  template <typename T>
  T Fixed(const char* what) {
    Need(sizeof(T), what);
    T v;
    // Copying with memcpy avoids a misaligned access, since values in the stream start at any
    // byte.
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));  // the format is little-endian, like the targets
    pos_ += sizeof(T);
    return v;
  }

  std::int32_t I32(const char* what) { return Fixed<std::int32_t>(what); }

  // LengthPrefixedString ([MS-NRBF] 2.1.1.6): a 7-bit-encoded length (1 to 5 bytes, at most
  // 2^31 - 1) followed by that many UTF-8 bytes.
  std::string Lps(const char* what) {
    // Length errors point at the prefix, not at the byte where reading stopped.
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t b = U8(what);
      if (i == 4) {
        // The fifth byte supplies bits 28 to 30. The limit 0x07 keeps the length within 31 bits
        // and also rejects a set continuation bit, which would announce a sixth byte.
        if (b > 0x07) Fail(start, std::string("invalid length prefix of ") + what + " (more than 2^31 - 1 bytes or more than 5 prefix bytes)");
        length |= static_cast<std::uint32_t>(b) << 28;
        break;
      }
      // Low groups come first: bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Checked before the text is viewed or copied, so a false length causes neither an overrun nor
    // a large allocation.
    if (Left() < length) {
      Fail(start, std::string("truncated stream: ") + what + " declares " + Num(length) + " bytes, " +
                      Num(static_cast<std::int64_t>(Left())) + " left");
    }
    std::string_view raw(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    const std::size_t textStart = pos_;
    pos_ += length;
    // Preserve hands the bytes on unchecked, Reject fails at the first bad byte, and the remaining
    // policy substitutes the invalid parts. Whichever applies, pos_ has already moved by the
    // length in the stream, not by that of the returned text.
    if (options_.utf8 == Utf8Policy::Preserve) return std::string(raw);
    const auto bad = utf8::FirstInvalid(raw);
    if (!bad) return std::string(raw);
    if (options_.utf8 == Utf8Policy::Reject) Fail(textStart + *bad, std::string("invalid UTF-8 in ") + what);
    return utf8::ReplaceInvalid(raw);
  }

  // Values are widened to a few storage types: signed integers to int64, unsigned ones to uint64,
  // Single to double. p.type keeps the exact type, so a consumer needs both. The braces make the
  // compiler reject a narrowing conversion.
  Primitive ReadPrimitive(PrimitiveType t) {
    Primitive p;
    p.type = t;
    switch (t) {
      // Any nonzero byte counts as true.
      case PrimitiveType::Boolean: p.value = U8("Boolean value") != 0; break;
      case PrimitiveType::Byte: p.value = std::uint64_t{U8("Byte value")}; break;
      case PrimitiveType::SByte: p.value = std::int64_t{static_cast<std::int8_t>(U8("SByte value"))}; break;
      case PrimitiveType::Int16: p.value = std::int64_t{Fixed<std::int16_t>("Int16 value")}; break;
      case PrimitiveType::UInt16: p.value = std::uint64_t{Fixed<std::uint16_t>("UInt16 value")}; break;
      case PrimitiveType::Int32: p.value = std::int64_t{Fixed<std::int32_t>("Int32 value")}; break;
      case PrimitiveType::UInt32: p.value = std::uint64_t{Fixed<std::uint32_t>("UInt32 value")}; break;
      case PrimitiveType::Int64: p.value = Fixed<std::int64_t>("Int64 value"); break;
      case PrimitiveType::UInt64: p.value = Fixed<std::uint64_t>("UInt64 value"); break;
      case PrimitiveType::TimeSpan: p.value = Fixed<std::int64_t>("TimeSpan value"); break;
      // Kept as the raw 64 bits, without splitting or checking them.
      case PrimitiveType::DateTime: p.value = Fixed<std::uint64_t>("DateTime value"); break;
      case PrimitiveType::Single: p.value = double{Fixed<float>("Single value")}; break;
      case PrimitiveType::Double: p.value = Fixed<double>("Double value"); break;
      case PrimitiveType::Char: {
        const std::size_t at = pos_;
        Need(1, "Char value");
        // Four bytes is the longest UTF-8 character. Near the end of the stream the window
        // shrinks, so the decoder is never given bytes beyond the buffer.
        const std::size_t avail = std::min<std::size_t>(4, Left());
        const auto d = utf8::DecodeOne(std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), avail));
        if (!d) Fail(at, "Char value is not one well-formed UTF-8 character");
        pos_ += d->length;
        p.value = d->codePoint;
        break;
      }
      case PrimitiveType::Decimal: {
        const std::size_t at = pos_;
        std::string text = Lps("Decimal value");
        // The text can be as long as the stream allows, so the message quotes at most 40 bytes of
        // it.
        if (!IsDecimalText(text)) Fail(at, "Decimal value '" + text.substr(0, 40) + "' is not a decimal number");
        p.value = std::move(text);
        break;
      }
      case PrimitiveType::Null:
      case PrimitiveType::String:
        Fail(pos_, std::string("primitive type ") + std::string(ToString(t)) + " cannot hold a value here");
    }
    return p;
  }

  PrimitiveType ReadPrimitiveType(const char* what) {
    const std::size_t at = pos_;
    const std::uint8_t t = U8(what);
    // Checked before the cast, so that ReadPrimitive and MinPrimitiveSize only receive types that
    // have a raw form.
    if (!IsValuePrimitive(t)) Fail(at, std::string("invalid PrimitiveTypeEnum ") + Num(t) + " for " + what);
    return static_cast<PrimitiveType>(t);
  }

  // Unlike object references, library ids cannot point forward: the BinaryLibrary record has to be
  // read before its first use.
  void RequireLibrary(LibraryId id, std::size_t at, const char* what) const {
    if (!doc_.libraryIndex.count(id)) {
      Fail(at, std::string(what) + " names library id " + Num(id) + ", which no earlier BinaryLibrary record defines");
    }
  }

  // BinaryTypeEnumeration value plus its AdditionalInfo.
  TypeSpec ReadTypeInfo(std::uint8_t binaryType, std::size_t typeOffset) {
    TypeSpec spec;
    // The caller passes the offset of the type byte because pos_ may be well past it: a class
    // record lists all its type bytes before the additional info.
    if (binaryType > 7) Fail(typeOffset, "invalid BinaryTypeEnum " + Num(binaryType));
    spec.type = static_cast<BinaryType>(binaryType);
    switch (spec.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        spec.primitive = ReadPrimitiveType("member type");
        break;
      case BinaryType::SystemClass:
        spec.className = Lps("system class name");
        break;
      case BinaryType::Class: {
        spec.className = Lps("class name");
        const std::size_t at = pos_;
        spec.libraryId = I32("library id of a ClassTypeInfo");
        RequireLibrary(spec.libraryId, at, "ClassTypeInfo");
        break;
      }
      // String, Object and the arrays of these two have no additional info, so no further bytes
      // are consumed.
      default:
        break;
    }
    return spec;
  }

  void ReadHeader() {
    if (bytes_.empty()) Fail(0, "empty stream");
    if (bytes_[0] != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail(0, "stream does not start with a SerializationHeaderRecord (first byte is " + Num(bytes_[0]) + ")");
    }
    // Steps over the record type byte tested above.
    pos_ = 1;
    doc_.header.rootId = I32("RootId of the header");
    doc_.header.headerId = I32("HeaderId of the header");
    doc_.header.majorVersion = I32("MajorVersion of the header");
    doc_.header.minorVersion = I32("MinorVersion of the header");
    if (doc_.header.majorVersion != 1 || doc_.header.minorVersion != 0) {
      // The major version starts at offset 9: one record type byte, then RootId and HeaderId with
      // four bytes each.
      Fail(9, "unsupported format version " + Num(doc_.header.majorVersion) + "." + Num(doc_.header.minorVersion) +
                  " (only 1.0 exists)");
    }
  }

  // One step of the decode loop: a raw primitive value for the current frame, or one record.
  void Step() {
    if (!frames_.empty()) {
      Frame& f = frames_.back();
      // A finished frame is popped in a step of its own, and its parent is examined in the next
      // one. So whenever ReadRecord runs, the top frame, if there is one, still has at least one
      // free position.
      if (f.next >= f.count) {
        frames_.pop_back();
        return;
      }
      if (f.isArray) {
        if (f.rawItems != PrimitiveType::Null) {
          Put(ReadPrimitive(f.rawItems), f.next);
          return;
        }
      } else if (f.layout->memberTypes) {
        // Only members declared Primitive are stored raw. Other members, and all members of a
        // class without type information, arrive as records.
        const TypeSpec& t = (*f.layout->memberTypes)[f.next];
        if (t.type == BinaryType::Primitive) {
          Put(ReadPrimitive(t.primitive), f.next);
          return;
        }
      }
    }
    ReadRecord();
  }

  // Stores a value into the current frame's next slot.
  void Put(Value v, std::uint32_t slotIndex, const Pending* pending = nullptr) {
    Frame& f = frames_.back();
    Object& o = doc_.objects[f.object];
    std::size_t slot;
    if (f.isArray) {
      auto& a = std::get<ArrayObject>(o.body);
      slot = a.entries.size();
      // Nulls leave no entry, so each entry carries its own position: items A, null, B become
      // entries {0, A} and {2, B}, while next ends at 3.
      if (!std::holds_alternative<Null>(v)) a.entries.push_back(ArrayEntry{slotIndex, std::move(v)});
    } else {
      auto& c = std::get<ClassObject>(o.body);
      slot = c.members.size();
      // Members store nulls too, so a member's position here matches its position in memberNames.
      c.members.push_back(std::move(v));
    }
    // The caller knows only the id and offset. The object and slot are filled in here, where the
    // value's place is known.
    if (pending) pending_.push_back(Pending{f.object, slot, pending->id, pending->offset});
    ++f.next;
  }

  std::size_t AddObject(ObjectId id, std::size_t offset, RecordType record,
                        std::variant<StringObject, ClassObject, ArrayObject> body) {
    // With 0 kept out of the index, a header RootId of 0 can only mean a null root.
    if (id == 0) Fail(offset, std::string(ToString(record)) + " record has object id 0");
    // The index is the position the push_back below will fill, so nothing may be added to
    // doc_.objects in between.
    const std::size_t index = doc_.objects.size();
    if (!doc_.objectIndex.Insert(id, index)) {
      Fail(offset, "duplicate object id " + Num(id) + " (already defined by the record at offset " +
                       Num(static_cast<std::int64_t>(doc_.objects[*doc_.objectIndex.Find(id)].offset)) + ")");
    }
    doc_.objects.push_back(Object{id, offset, record, std::move(body)});
    // A record in a member or item position is that slot's value.
    if (!frames_.empty()) Put(ObjectRef{id, index}, frames_.back().next);
    return index;
  }

  void PushFrame(Frame f) {
    // An object without members or items has nothing to wait for. Call this only after AddObject,
    // which puts the new object into the frame on top, and that must still be the parent.
    if (f.count > 0) frames_.push_back(f);
  }

  void ReadClassRecord(RecordType rt, std::size_t offset) {
    auto layout = std::make_shared<ClassLayout>();
    layout->record = rt;
    const ObjectId id = I32("ObjectId of a class record");
    layout->definedBy = id;
    layout->name = Lps("class name");
    const std::size_t countAt = pos_;
    const std::int32_t memberCount = I32("MemberCount");
    if (memberCount < 0) Fail(countAt, "negative MemberCount " + Num(memberCount));
    // Every member name takes at least one byte.
    if (static_cast<std::size_t>(memberCount) > Left()) {
      Fail(countAt, "MemberCount " + Num(memberCount) + " exceeds the " + Num(static_cast<std::int64_t>(Left())) +
                        " bytes left");
    }
    // The count was checked against the bytes left, so this reservation is bounded by the input
    // size.
    layout->memberNames.reserve(static_cast<std::size_t>(memberCount));
    for (std::int32_t i = 0; i < memberCount; ++i) layout->memberNames.push_back(Lps("member name"));
    const bool typed = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
    if (typed) {
      Need(static_cast<std::size_t>(memberCount), "BinaryTypeEnums of a MemberTypeInfo");
      const std::size_t typesAt = pos_;
      // All type bytes come first and their additional info follows in the same order. With 3
      // members the types sit at typesAt to typesAt + 2 and the info starts at typesAt + 3, so the
      // loop reads from two places.
      pos_ += static_cast<std::size_t>(memberCount);
      std::vector<TypeSpec> types;
      types.reserve(static_cast<std::size_t>(memberCount));
      for (std::int32_t i = 0; i < memberCount; ++i) {
        types.push_back(ReadTypeInfo(bytes_[typesAt + static_cast<std::size_t>(i)], typesAt + static_cast<std::size_t>(i)));
      }
      // Stays unset for records without types, which tells Step to read each member as a record.
      layout->memberTypes = std::move(types);
    }
    // The system class records carry no LibraryId field, so reading one for them would shift
    // everything after it.
    if (rt == RecordType::ClassWithMembers || rt == RecordType::ClassWithMembersAndTypes) {
      const std::size_t at = pos_;
      layout->libraryId = I32("LibraryId of a class record");
      RequireLibrary(*layout->libraryId, at, std::string(ToString(rt)).c_str());
    }
    StartClass(id, offset, rt, std::move(layout));
  }

  void StartClass(ObjectId id, std::size_t offset, RecordType rt, std::shared_ptr<const ClassLayout> layout) {
    // Taken before the shared_ptr is moved into the body, which leaves the parameter empty.
    const ClassLayout* raw = layout.get();
    const auto count = static_cast<std::uint32_t>(raw->memberNames.size());
    if (rt != RecordType::ClassWithId) {
      // Later ClassWithId records name this record's object id as their MetadataId.
      layouts_[id] = layout;
    }
    ClassObject body;
    body.layout = std::move(layout);
    const std::size_t index = AddObject(id, offset, rt, std::move(body));
    Frame f;
    f.object = index;
    f.count = count;
    f.layout = raw;
    PushFrame(f);
  }

  void ReadClassWithId(std::size_t offset) {
    const ObjectId id = I32("ObjectId of a ClassWithId record");
    const std::size_t at = pos_;
    const ObjectId metadataId = I32("MetadataId of a ClassWithId record");
    // Only records that bring their own layout are listed, so a MetadataId naming a string, an
    // array or another ClassWithId object fails here.
    const auto it = layouts_.find(metadataId);
    if (it == layouts_.end()) {
      Fail(at, "ClassWithId names MetadataId " + Num(metadataId) + ", which no earlier class record defines");
    }
    // The layout is shared, not copied, so thousands of objects of one class cost one set of
    // member names.
    StartClass(id, offset, RecordType::ClassWithId, it->second);
  }

  void ReadBinaryArray(std::size_t offset) {
    ArrayObject a;
    a.record = RecordType::BinaryArray;
    const ObjectId id = I32("ObjectId of a BinaryArray");
    const std::size_t typeAt = pos_;
    const std::uint8_t arrayType = U8("BinaryArrayTypeEnum");
    if (arrayType > 5) Fail(typeAt, "invalid BinaryArrayTypeEnum " + Num(arrayType));
    a.arrayType = static_cast<BinaryArrayType>(arrayType);
    const std::size_t rankAt = pos_;
    const std::int32_t rank = I32("Rank of a BinaryArray");
    const bool rectangular =
        a.arrayType == BinaryArrayType::Rectangular || a.arrayType == BinaryArrayType::RectangularOffset;
    // Only the rectangular kinds may have several dimensions: rank 2 is accepted for Rectangular
    // and refused for Single or Jagged.
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) {
      Fail(rankAt, "invalid Rank " + Num(rank) + " for a BinaryArray of type " + Num(arrayType));
    }
    const bool offsets = a.arrayType == BinaryArrayType::SingleOffset || a.arrayType == BinaryArrayType::JaggedOffset ||
                         a.arrayType == BinaryArrayType::RectangularOffset;
    std::uint64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      const std::size_t at = pos_;
      const std::int32_t len = I32("Lengths of a BinaryArray");
      if (len < 0) Fail(at, "negative array length " + Num(len));
      a.lengths.push_back(len);
      // Cannot overflow: total is below 2^31 after each round and so is len, which keeps the
      // product below 2^62. Lengths 3 and 4 give 12 items, and a zero length makes the whole array
      // empty.
      total *= static_cast<std::uint64_t>(len);
      if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        Fail(at, "array of more than 2^31 - 1 items");
      }
    }
    // Without offsets the stream has no bounds, so zeros are filled in and no bytes are read.
    for (std::int32_t i = 0; i < rank; ++i) a.lowerBounds.push_back(offsets ? I32("LowerBounds of a BinaryArray") : 0);
    // Saved in its own statement because U8 moves pos_ and the order in which call arguments are
    // evaluated is not fixed.
    const std::size_t itemTypeAt = pos_;
    a.itemType = ReadTypeInfo(U8("TypeEnum of a BinaryArray"), itemTypeAt);
    a.length = static_cast<std::uint32_t>(total);
    Frame f;
    f.isArray = true;
    f.count = a.length;
    // Arrays of records get no such size check, since a single ObjectNullMultiple can cover a huge
    // number of items in five bytes. Their entries grow only as values arrive.
    if (a.itemType.type == BinaryType::Primitive) {
      // The items are raw values, each at least MinPrimitiveSize bytes.
      f.rawItems = a.itemType.primitive;
      if (total * MinPrimitiveSize(f.rawItems) > Left()) {
        Fail(offset, "BinaryArray of " + Num(static_cast<std::int64_t>(total)) + " " +
                         std::string(ToString(f.rawItems)) + " items needs more than the " +
                         Num(static_cast<std::int64_t>(Left())) + " bytes left");
      }
    }
    // The parent's slot is filled here, before the array's own frame goes on top, so reading
    // resumes in the parent at the following position.
    f.object = AddObject(id, offset, RecordType::BinaryArray, std::move(a));
    PushFrame(f);
  }

  // ArraySinglePrimitive, ArraySingleObject, ArraySingleString: ArrayInfo (ObjectId, Length).
  void ReadArraySingle(RecordType rt, std::size_t offset) {
    ArrayObject a;
    a.record = rt;
    const ObjectId id = I32("ObjectId of an array record");
    const std::size_t lengthAt = pos_;
    const std::int32_t length = I32("Length of an array record");
    if (length < 0) Fail(lengthAt, "negative array length " + Num(length));
    a.lengths.push_back(length);
    a.lowerBounds.push_back(0);
    a.length = static_cast<std::uint32_t>(length);
    Frame f;
    f.isArray = true;
    f.count = a.length;
    // Primitive items are read on the spot, without a frame, so the array is complete before
    // AddObject stores it. The other two kinds leave their items to later steps.
    if (rt == RecordType::ArraySinglePrimitive) {
      const PrimitiveType t = ReadPrimitiveType("ArraySinglePrimitive");
      a.itemType.type = BinaryType::Primitive;
      a.itemType.primitive = t;
      // Done in 64 bits: a length below 2^31 times at most 8 bytes cannot overflow.
      const std::uint64_t minBytes = static_cast<std::uint64_t>(length) * MinPrimitiveSize(t);
      if (minBytes > Left()) {
        Fail(lengthAt, "ArraySinglePrimitive of " + Num(length) + " " + std::string(ToString(t)) +
                           " items needs at least " + Num(static_cast<std::int64_t>(minBytes)) + " bytes, " +
                           Num(static_cast<std::int64_t>(Left())) + " left");
      }
      // Bounded by the bytes left (checked above), so reserving is safe.
      a.entries.reserve(static_cast<std::size_t>(length));
      for (std::int32_t i = 0; i < length; ++i) {
        a.entries.push_back(ArrayEntry{static_cast<std::uint32_t>(i), ReadPrimitive(t)});
      }
      AddObject(id, offset, rt, std::move(a));
      return;
    }
    a.itemType.type = rt == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    f.object = AddObject(id, offset, rt, std::move(a));
    PushFrame(f);
  }

  void ReadNullRun(RecordType rt, std::size_t offset) {
    std::uint32_t count;
    if (rt == RecordType::ObjectNullMultiple256) {
      count = U8("NullCount of ObjectNullMultiple256");
    } else {
      const std::int32_t c = I32("NullCount of ObjectNullMultiple");
      // Also keeps a negative count from turning into a huge unsigned one.
      if (c <= 0) Fail(offset, "ObjectNullMultiple with NullCount " + Num(c));
      count = static_cast<std::uint32_t>(c);
    }
    // Only the one-byte form can still be zero at this point.
    if (count == 0) Fail(offset, "ObjectNullMultiple256 with NullCount 0");
    // Runs are limited to arrays because class members store their nulls one by one, and skipping
    // positions would misalign them.
    if (frames_.empty() || !frames_.back().isArray) {
      Fail(offset, std::string(ToString(rt)) + " outside of an array's items");
    }
    Frame& f = frames_.back();
    // The difference cannot wrap, as Step leaves next below count. With 10 items and next at 4, a
    // run of 6 fits and one of 7 fails.
    if (count > f.count - f.next) {
      Fail(offset, std::string(ToString(rt)) + " of " + Num(count) + " nulls, but the array has only " +
                       Num(f.count - f.next) + " items left");
    }
    f.next += count;  // nulls are not stored (ArrayObject::entries is sparse)
  }

  void ReadRecord() {
    // Errors about the record as a whole point at its type byte.
    const std::size_t offset = pos_;
    const std::uint8_t rt = U8("record type");
    switch (static_cast<RecordType>(rt)) {
      case RecordType::BinaryLibrary: {
        const LibraryId id = I32("LibraryId of a BinaryLibrary");
        std::string name = Lps("library name");
        // The index stored is the position the push_back below fills. On a duplicate id emplace
        // changes nothing and reports it.
        const auto [it, inserted] = doc_.libraryIndex.emplace(id, doc_.libraries.size());
        if (!inserted) Fail(offset, "duplicate library id " + Num(id));
        doc_.libraries.push_back(Library{id, std::move(name), offset});
        return;  // a library record precedes a value; it is not one
      }
      case RecordType::ClassWithId:
        ReadClassWithId(offset);
        return;
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        ReadClassRecord(static_cast<RecordType>(rt), offset);
        return;
      case RecordType::BinaryObjectString: {
        const ObjectId id = I32("ObjectId of a BinaryObjectString");
        StringObject s{Lps("string value")};
        AddObject(id, offset, RecordType::BinaryObjectString, std::move(s));
        return;
      }
      case RecordType::BinaryArray:
        ReadBinaryArray(offset);
        return;
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        ReadArraySingle(static_cast<RecordType>(rt), offset);
        return;
      case RecordType::MemberPrimitiveTyped: {
        // Has to precede Put, which uses the top frame without checking that there is one.
        if (frames_.empty()) Fail(offset, "MemberPrimitiveTyped outside of an object");
        const PrimitiveType t = ReadPrimitiveType("MemberPrimitiveTyped");
        Put(ReadPrimitive(t), frames_.back().next);
        return;
      }
      case RecordType::MemberReference: {
        const ObjectId id = I32("IdRef of a MemberReference");
        if (frames_.empty()) Fail(offset, "MemberReference outside of an object");
        if (id == 0) Fail(offset, "MemberReference to object id 0");
        // The two zeros are replaced by Put with the real object and slot.
        const Pending p{0, 0, id, offset};
        // Index 0 is provisional and must not be followed before ResolveReferences has run.
        Put(ObjectRef{id, 0}, frames_.back().next, &p);
        return;
      }
      case RecordType::ObjectNull:
        if (frames_.empty()) {
          // Outside of an object a null fills no slot. It is remembered for ResolveRoot, which may
          // then accept a missing root.
          sawTopLevelNull_ = true;
        } else {
          Put(Null{}, frames_.back().next);
        }
        return;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple:
        ReadNullRun(static_cast<RecordType>(rt), offset);
        return;
      case RecordType::MessageEnd:
        // Step has already popped finished frames, so one left here really lacks values.
        if (!frames_.empty()) {
          const Frame& f = frames_.back();
          Fail(offset, "MessageEnd while object id " + Num(doc_.objects[f.object].id) + " still expects " +
                           Num(f.count - f.next) + " more " + (f.isArray ? "items" : "member values"));
        }
        done_ = true;
        return;
      case RecordType::SerializedStreamHeader:
        Fail(offset, "a second SerializationHeaderRecord");
      case RecordType::MethodCall:
      case RecordType::MethodReturn:
        Fail(offset, "remoting method call/return records (type " + Num(rt) + ") are not supported");
    }
    // Reached by a type byte that matches no case above.
    Fail(offset, "unknown record type " + Num(rt));
  }

  void ResolveReferences() {
    for (const Pending& p : pending_) {
      const auto target = doc_.objectIndex.Find(p.id);
      if (!target) {
        Fail(p.offset, "MemberReference to object id " + Num(p.id) + ", which no record defines");
      }
      Object& o = doc_.objects[p.object];
      Value* v;
      if (auto* a = std::get_if<ArrayObject>(&o.body)) {
        // The slot counts stored entries, not array positions, so it stays correct when nulls were
        // left out.
        v = &a->entries[p.slot].value;
      } else {
        v = &std::get<ClassObject>(o.body).members[p.slot];
      }
      // The slot is known to hold an ObjectRef, since only the MemberReference case registers a
      // pending entry.
      std::get<ObjectRef>(*v).index = *target;
    }
  }

  void ResolveRoot() {
    // The lookup comes first, so a root that exists wins even when a top-level null was also seen.
    if (const auto root = doc_.objectIndex.Find(doc_.header.rootId)) {
      doc_.root = *root;
      return;
    }
    if (doc_.header.rootId == 0 || sawTopLevelNull_) {
      doc_.root.reset();  // a null root
      return;
    }
    Fail(1, "the header's RootId " + Num(doc_.header.rootId) + " names no object in the stream");
  }

  std::span<const std::uint8_t> bytes_;
  ReaderOptions options_;
  std::size_t pos_ = 0;
  bool done_ = false;
  bool sawTopLevelNull_ = false;
  Document doc_;
  std::vector<Frame> frames_;
  std::vector<Pending> pending_;
  // Keyed by the id of the defining object. Sharing ownership with the objects lets the layouts
  // outlive the Reader inside the returned Document.
  std::map<ObjectId, std::shared_ptr<const ClassLayout>> layouts_;  // ordered: no hash flooding
};

}  // namespace

// The base class receives the full message with the offset, while problem_ keeps the bare text for
// callers that format it themselves.
ReadError::ReadError(std::size_t offset, const std::string& problem)
    : std::runtime_error(Describe(offset, problem)), offset_(offset), problem_(problem) {}

Document Read(std::span<const std::uint8_t> bytes, const ReaderOptions& options) {
  // A fresh Reader for each call, so calls share no reading state.
  return Reader(bytes, options).Run();
}

}  // namespace platform::nrbf
