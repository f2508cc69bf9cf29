/*
 * Converts between a vector of Word and the binary stream of a List<Word>. Reading checks the
 * root's class name, then follows references from the list to its array, from there to each word
 * and on to its strings; another kind of root gives nothing, while a broken List<Word> throws with
 * the offset of the object at fault. Writing makes one pass in which ids are drawn in step with
 * the records, so moving a call on the id counter changes the numbers that follow. Both directions
 * use kWordFields: its order fixes the member order written, while reading looks members up by
 * name.
 */
#include "vocabulary/WordListFile.h"

#include <algorithm>
#include <unordered_map>

#include "platform/nrbf/NrbfWriter.h"

namespace vocabulary {
namespace nrbf = platform::nrbf;

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kListSuffix = "]]";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// "System.Collections.Generic.List`1[[Word, Any.Library, ...]]" (or "...[[Word]]").
bool IsListOfWord(std::string_view className) {
  // Must come first: it keeps prefix and suffix from overlapping, and the length subtraction for
  // the argument below from wrapping under zero.
  if (className.size() < kListPrefix.size() + kListSuffix.size()) return false;
  if (className.substr(0, kListPrefix.size()) != kListPrefix) return false;
  if (className.substr(className.size() - kListSuffix.size()) != kListSuffix) return false;
  std::string_view argument = className.substr(kListPrefix.size(), className.size() - kListPrefix.size() - kListSuffix.size());
  // Without a comma find gives npos and substr keeps the whole argument, so "Word" and "Word,
  // Any.Library" both reduce to "Word".
  const auto comma = argument.find(',');
  return Trim(argument.substr(0, comma)) == "Word";
}

std::string Id(nrbf::ObjectId id) { return std::to_string(id); }

// Maps a Word class layout to the positions of the seven fields among its members.
struct FieldMap {
  // Null until a layout has been mapped in full.
  const nrbf::ClassLayout* layout = nullptr;
  std::array<std::size_t, kWordFields.size()> index{};
};

// Words that share a layout object reuse the positions found for the first of them; a different
// layout overwrites the cache. The result refers to the cache itself, so it holds only until the
// next call.
const FieldMap& MapFields(const nrbf::Object& word, const nrbf::ClassObject& cls, FieldMap& cache) {
  if (cache.layout == cls.layout.get()) return cache;
  for (std::size_t f = 0; f < kWordFields.size(); ++f) {
    const auto i = cls.layout->MemberIndex(kWordFields[f].name);
    if (!i) {
      throw nrbf::ReadError(word.offset, "class Word (object id " + Id(word.id) + ") has no member " +
                                             std::string(kWordFields[f].name));
    }
    cache.index[f] = *i;
  }
  // Set only after all seven members were found, so a throw above cannot leave a half-filled map
  // marked as valid.
  cache.layout = cls.layout.get();
  return cache;
}

}  // namespace

std::optional<std::vector<Word>> ReadWordList(const nrbf::Document& doc) {
  const nrbf::Object* root = doc.RootObject();
  if (!root) return std::nullopt;  // null root
  const nrbf::ClassObject* list = root->AsClass();
  // The type is settled before any member is looked at, so a list of something else is "nothing"
  // and not an error.
  if (!list || !IsListOfWord(list->layout->name)) return std::nullopt;

  const auto fail = [](const nrbf::Object& at, const std::string& problem) -> nrbf::ReadError {
    return nrbf::ReadError(at.offset, problem);
  };

  const nrbf::Value* sizeValue = list->Member("_size");
  const nrbf::Value* itemsValue = list->Member("_items");
  if (!sizeValue || !itemsValue) throw fail(*root, "List<Word> without _items or _size member");
  const auto* sizePrimitive = std::get_if<nrbf::Primitive>(sizeValue);
  if (!sizePrimitive || sizePrimitive->type != nrbf::PrimitiveType::Int32) {
    throw fail(*root, "List<Word> member _size is not an Int32");
  }
  const std::int64_t size = std::get<std::int64_t>(sizePrimitive->value);
  if (size < 0) throw fail(*root, "List<Word> has negative _size " + std::to_string(size));

  std::vector<Word> words;
  if (std::holds_alternative<nrbf::Null>(*itemsValue)) {
    if (size == 0) return words;
    throw fail(*root, "List<Word> has _size " + std::to_string(size) + " but _items is null");
  }
  const auto* itemsRef = std::get_if<nrbf::ObjectRef>(itemsValue);
  if (!itemsRef) throw fail(*root, "List<Word> member _items is not an array");
  const nrbf::Object& itemsObject = doc.Get(*itemsRef);
  const nrbf::ArrayObject* items = itemsObject.AsArray();
  if (!items || items->lengths.size() != 1) {
    throw fail(itemsObject, "List<Word> member _items is not a single-dimensional array");
  }
  // The cast keeps the value because negative sizes were rejected above.
  if (static_cast<std::uint64_t>(size) > items->length) {
    throw fail(*root, "List<Word> has _size " + std::to_string(size) + " but _items holds only " +
                          std::to_string(items->length) + " items");
  }

  // Bounded: every word is a non-null entry, and entries are bounded by the stream's size.
  words.reserve(std::min<std::size_t>(static_cast<std::size_t>(size), items->entries.size()));
  FieldMap cache;
  std::uint32_t expected = 0;
  for (const nrbf::ArrayEntry& entry : items->entries) {
    if (entry.index >= size) break;  // items past _size are ignored
    // Null items have no entry, so a gap in the indexes reveals one: with _size 3 and entries at 0
    // and 2, expected is 1 when index 2 arrives, and item 1 is reported.
    if (entry.index != expected) {
      throw fail(itemsObject, "item " + std::to_string(expected) + " of the List<Word> is null");
    }
    ++expected;
    const auto* ref = std::get_if<nrbf::ObjectRef>(&entry.value);
    // An entry that is no reference, or refers to something other than a class object, ends in the
    // same error below as a class of another name.
    const nrbf::Object* wordObject = ref ? &doc.Get(*ref) : nullptr;
    const nrbf::ClassObject* cls = wordObject ? wordObject->AsClass() : nullptr;
    if (!cls || cls->layout->name != "Word") {
      throw fail(wordObject ? *wordObject : itemsObject,
                 "item " + std::to_string(entry.index) + " of the List<Word> is not a Word");
    }
    const FieldMap& map = MapFields(*wordObject, *cls, cache);
    Word& word = words.emplace_back();
    for (std::size_t f = 0; f < kWordFields.size(); ++f) {
      const nrbf::Value& v = cls->members[map.index[f]];
      // The field keeps its nullopt, so an absent text stays distinct from an empty one.
      if (std::holds_alternative<nrbf::Null>(v)) continue;
      const auto* sref = std::get_if<nrbf::ObjectRef>(&v);
      const nrbf::StringObject* s = sref ? doc.Get(*sref).AsString() : nullptr;
      if (!s) {
        throw fail(*wordObject, "member " + std::string(kWordFields[f].name) + " of Word (object id " +
                                    Id(wordObject->id) + ") is neither a string nor null");
      }
      word.*(kWordFields[f].member) = s->value;
    }
  }
  // Nulls at the end leave no later entry to expose them in the loop: _size 3 with entries 0 and 1
  // stops with expected at 2.
  if (expected != size) {
    throw fail(itemsObject, "item " + std::to_string(expected) + " of the List<Word> is null");
  }
  return words;
}

std::optional<std::vector<Word>> ReadWordList(std::span<const std::uint8_t> bytes,
                                              const nrbf::ReaderOptions& options) {
  return ReadWordList(nrbf::Read(bytes, options));
}

namespace {

// Object ids the way Mono's BinaryFormatter hands them out (observed on its output): one
// counter for objects and libraries; a new object takes the next id; a reference to an object
// that already has an id also uses up one id, unless that object is the one looked up last.
class MonoIds {
 public:
  // The new object also becomes the last one looked up, so a reference right after it uses up no
  // id.
  nrbf::ObjectId New() {
    last_ = next_;
    return next_++;
  }
  // Leaves last_ alone, since a library is not an object that gets looked up.
  nrbf::ObjectId Library() { return next_++; }
  // A reference to (or the writing of) an object that already has `id`.
  void Use(nrbf::ObjectId id) {
    // With next_ 10 and last_ 7, Use(5) moves next_ to 11; a second Use(5) straight after changes
    // nothing.
    if (id != last_) ++next_;
    last_ = id;
  }
  // For writing the record of an object numbered earlier: it becomes the last one looked up
  // without using up an id.
  void Visit(nrbf::ObjectId id) { last_ = id; }

 private:
  nrbf::ObjectId next_ = 1;
  nrbf::ObjectId last_ = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteWordList(const std::vector<Word>& words, const WordListWriteOptions& options) {
  using nrbf::BinaryType;
  using nrbf::MemberSpec;
  using nrbf::PrimitiveType;
  using nrbf::TypeSpec;

  const auto count = static_cast<std::int32_t>(words.size());
  std::int32_t capacity;
  if (options.capacity) {
    capacity = std::max(*options.capacity, count);
  } else if (count == 0) {
    capacity = 0;
  } else {
    // Five words give 8. The doubling runs in 64 bits because a count above 2^30 would overflow
    // 32.
    std::int64_t c = 4;
    while (c < count) c *= 2;
    capacity = static_cast<std::int32_t>(std::min<std::int64_t>(c, 0x7FFFFFC7));  // .NET's array size limit
    // The size limit may have cut the capacity below the count; this restores capacity >= count,
    // which the null run relies on.
    capacity = std::max(capacity, count);
  }
  const std::int32_t version = options.version.value_or(count);

  MonoIds ids;
  nrbf::StreamWriter w;
  // The order of these calls gives the list 1, the library 2 and the array 3, so the words start
  // at 4.
  const nrbf::ObjectId listId = ids.New();
  const nrbf::LibraryId libraryId = ids.Library();
  const nrbf::ObjectId arrayId = ids.New();

  w.Header(listId, -1);
  w.BinaryLibrary(libraryId, options.libraryName);
  const MemberSpec listMembers[] = {
      {"_items", TypeSpec{BinaryType::Class, PrimitiveType::Null, "Word[]", libraryId}},
      {"_size", TypeSpec{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
      {"_version", TypeSpec{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}},
  };
  w.SystemClassWithMembersAndTypes(listId, std::string(kListPrefix) + "Word, " + options.libraryName + "]]",
                                   listMembers);
  // The three values follow the order of listMembers; the array is only referenced here, and its
  // own record comes next.
  w.MemberReference(arrayId);
  w.PrimitiveValue(nrbf::Primitive::Int32(count));
  w.PrimitiveValue(nrbf::Primitive::Int32(version));

  ids.Visit(arrayId);
  w.BinaryArraySingle(arrayId, capacity, TypeSpec{BinaryType::Class, PrimitiveType::Null, "Word", libraryId});
  std::vector<nrbf::ObjectId> wordIds;
  wordIds.reserve(words.size());
  // All words get their ids here, before any string: two words take 4 and 5, and the first string
  // written gets 6.
  for (std::size_t i = 0; i < words.size(); ++i) {
    wordIds.push_back(ids.New());
    w.MemberReference(wordIds.back());
  }
  // Fills the array up to its capacity: five words in a capacity of 8 leave a run of 3.
  w.NullRun(static_cast<std::uint32_t>(capacity - count));

  std::vector<MemberSpec> wordMembers;
  for (const auto& f : kWordFields) wordMembers.push_back({std::string(f.name), TypeSpec{BinaryType::String, {}, {}, 0}});

  // Spans the whole list, so a text in a later word can refer to one written with an earlier word.
  std::unordered_map<std::string, nrbf::ObjectId> shared;
  for (std::size_t i = 0; i < words.size(); ++i) {
    ids.Visit(wordIds[i]);
    if (i == 0) {
      // The first word carries the member names and types; later ones point to it by id and bring
      // only their values, in the same kWordFields order.
      w.ClassWithMembersAndTypes(wordIds[0], "Word", wordMembers, libraryId);
    } else {
      w.ClassWithId(wordIds[i], wordIds[0]);
    }
    for (const auto& f : kWordFields) {
      const std::optional<std::string>& text = words[i].*(f.member);
      if (!text) {
        // A null takes no id and does not change which object was looked up last.
        w.ObjectNull();
        continue;
      }
      if (text->empty() || options.shareEqualStrings) {
        const auto it = shared.find(*text);
        if (it != shared.end()) {
          // Two empty texts in a row cost one id, as the first is still the last looked up; with
          // another string between them, the reference uses up one more.
          ids.Use(it->second);
          w.MemberReference(it->second);
          continue;
        }
        const nrbf::ObjectId id = ids.New();
        shared.emplace(*text, id);
        w.BinaryObjectString(id, *text);
        continue;
      }
      // Reached by non-empty texts when sharing is off: each gets its own id and record, even if
      // an equal text was written before.
      w.BinaryObjectString(ids.New(), *text);
    }
  }
  w.MessageEnd();
  return w.Take();
}

}  // namespace vocabulary
