#pragma once
// The word list file: an [MS-NRBF] stream whose root is a
// System.Collections.Generic.List`1 of a class named Word.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfReader.h"
#include "vocabulary/Word.h"

namespace vocabulary {

// The seven fields of Word, in declared order, with their member names in the stream.
struct WordField {
  std::string_view name;
  std::optional<std::string> Word::*member;
};
inline constexpr std::array<WordField, 7> kWordFields = {{
    {"englishWord", &Word::englishWord},
    {"arabicWord", &Word::arabicWord},
    {"englishExample", &Word::englishExample},
    {"arabicExample", &Word::arabicExample},
    {"spriteName", &Word::spriteName},
    {"word_SoundClipName", &Word::word_SoundClipName},
    {"example_SoundClipName", &Word::example_SoundClipName},
}};

// Reads a word list file.
// - Returns the first `_size` items of the list's `_items`, in order, when the root is a
//   System.Collections.Generic.List`1 whose type argument is a class named exactly "Word"
//   (whatever its library); the words' members are found by name.
// - Returns std::nullopt ("nothing") for any other root: a null root, a bare Word[], a
//   single Word, a List of another type (List<string>, List<object>, ...), a string, ...
// - Throws platform::nrbf::ReadError for a stream that is not valid [MS-NRBF], and for a
//   List<Word> that is inconsistent: _size negative, missing or not an Int32; _items not an
//   array, or shorter than _size; an item among the first _size that is null or not a Word;
//   a Word without one of the seven members, or with a member that is neither a string nor
//   null.
std::optional<std::vector<Word>> ReadWordList(std::span<const std::uint8_t> bytes,
                                              const platform::nrbf::ReaderOptions& options = {});
// The same, from an already decoded stream.
std::optional<std::vector<Word>> ReadWordList(const platform::nrbf::Document& document);

inline constexpr std::string_view kDefaultWordLibrary =
    "LessonData, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct WordListWriteOptions {
  // The library (assembly) that the stream names for Word.
  std::string libraryName = std::string(kDefaultWordLibrary);
  // Length of _items. nullopt: what List<T> reaches by adding the words one by one
  // (0 for no words, else 4, 8, 16, ... the first power-of-two multiple of 4 that holds them).
  // A value below the number of words is raised to it.
  std::optional<std::int32_t> capacity;
  // _version (List<T>'s change counter). nullopt: the number of words (one per Add).
  std::optional<std::int32_t> version;
  // false: only "" is one shared object (as in C#, where every "" literal is the same
  // object); other texts are written once per field, like distinct string objects.
  // true: equal texts are written once and referenced afterwards (smaller files).
  bool shareEqualStrings = false;
};

// Writes `words` as a List<Word> in the shape Mono's BinaryFormatter writes it (see
// README.md in src/platform/nrbf): header, BinaryLibrary, the list as
// SystemClassWithMembersAndTypes, _items as a BinaryArray of Word, the first Word as
// ClassWithMembersAndTypes and later ones as ClassWithId, strings as BinaryObjectString or
// MemberReference, nulls as ObjectNull, trailing array nulls as one null run, MessageEnd.
// Object ids follow Mono's numbering, so the output is byte-identical to Mono's for the
// same words, capacity, version and string sharing.
std::vector<std::uint8_t> WriteWordList(const std::vector<Word>& words, const WordListWriteOptions& options = {});

}  // namespace vocabulary
