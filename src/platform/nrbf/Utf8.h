#pragma once
// Small UTF-8 helpers used by the [MS-NRBF] reader and writer (and by tools).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::nrbf::utf8 {

// Offset of the first byte that does not start a well-formed UTF-8 sequence (overlong forms,
// surrogates and values above U+10FFFF are ill-formed), or nullopt when `text` is valid.
std::optional<std::size_t> FirstInvalid(std::string_view text);

inline bool IsValid(std::string_view text) { return !FirstInvalid(text).has_value(); }

// `text` with every maximal ill-formed subsequence replaced by U+FFFD, the way .NET's
// UTF8Encoding decodes (Unicode's "maximal subpart" practice).
std::string ReplaceInvalid(std::string_view text);

// Appends the UTF-8 form of `cp` (which must be a Unicode scalar value).
void Append(std::string& out, char32_t cp);

// Decodes one well-formed sequence at the start of `text`: the scalar value and the number
// of bytes it takes, or nullopt when `text` does not start with one (or is empty).
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};
std::optional<Decoded> DecodeOne(std::string_view text);

}  // namespace platform::nrbf::utf8
