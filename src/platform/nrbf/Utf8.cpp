/*
 * Validates, repairs, encodes and decodes UTF-8 over plain byte strings, with no state between
 * calls. ReplaceInvalid and DecodeOne share Prefix, which measures one sequence and builds its
 * code point, while FirstInvalid has its own loop with a fast path for ASCII. The lead-byte and
 * second-byte limits therefore stand in two places and must change together, or text that
 * FirstInvalid accepts could still be altered by ReplaceInvalid.
 */
#include "platform/nrbf/Utf8.h"

#include <cstdint>
#include <cstring>

namespace platform::nrbf::utf8 {
namespace {

// Length of the well-formed prefix of a sequence starting at text[i] (0 when text[i] cannot
// start one), and whether the whole sequence is complete (`complete`).
// Follows Table 3-7 of the Unicode Standard (well-formed byte sequences).
std::size_t Prefix(std::string_view text, std::size_t i, bool& complete, char32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t b0 = b(i);
  complete = false;
  if (b0 < 0x80) {
    complete = true;
    cp = b0;
    return 1;
  }
  std::size_t need;
  // lo and hi bound the second byte only. E0 and F0 raise lo to shut out overlong forms, ED lowers
  // hi to shut out surrogates (ED A0 80 would be U+D800), and F4 lowers hi to stay within
  // U+10FFFF.
  std::uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  std::size_t got = 1;
  while (got < need) {
    if (i + got >= text.size()) return got;
    const std::uint8_t c = b(i + got);
    // For E2 82 41 this returns 2, so the caller resumes at 41 and keeps the letter.
    if (c < lo || c > hi) return got;
    lo = 0x80;
    hi = 0xBF;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
    ++got;
  }
  complete = true;
  return got;
}

}  // namespace

std::optional<std::size_t> FirstInvalid(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  const auto cont = [&](std::size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < n) {
    // Fast path: eight ASCII bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t chunk;
      std::memcpy(&chunk, p + i, 8);
      // A set top bit means a non-ASCII byte somewhere in the eight, whatever the byte order. i
      // stays at the block's start and the code below steps one sequence before the fast path is
      // tried again.
      if (chunk & 0x8080808080808080ull) break;
      i += 8;
    }
    // The fast path may have consumed the text exactly, and p[i] would then be past the end.
    if (i >= n) break;
    const std::uint8_t b = p[i];
    if (b < 0x80) {
      ++i;
    } else if (b >= 0xC2 && b <= 0xDF) {
      if (!cont(i + 1)) return i;
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      // The second byte is compared with a narrowed range instead of going through cont, so it
      // needs its own bounds check.
      if (i + 1 >= n) return i;
      const std::uint8_t c = p[i + 1];
      const std::uint8_t lo = b == 0xE0 ? 0xA0 : 0x80;
      const std::uint8_t hi = b == 0xED ? 0x9F : 0xBF;
      if (c < lo || c > hi || !cont(i + 2)) return i;
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (i + 1 >= n) return i;
      const std::uint8_t c = p[i + 1];
      const std::uint8_t lo = b == 0xF0 ? 0x90 : 0x80;
      const std::uint8_t hi = b == 0xF4 ? 0x8F : 0xBF;
      if (c < lo || c > hi || !cont(i + 2) || !cont(i + 3)) return i;
      i += 4;
    } else {
      return i;
    }
  }
  return std::nullopt;
}

std::string ReplaceInvalid(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    bool complete;
    char32_t cp;
    const std::size_t len = Prefix(text, i, complete, cp);
    if (complete) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      // A length of 0 still has to advance one byte, or the loop would not end.
      i += len == 0 ? 1 : len;  // a maximal subpart is replaced by one U+FFFD
    }
  }
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::optional<Decoded> DecodeOne(std::string_view text) {
  // Prefix reads its first byte without a bounds check.
  if (text.empty()) return std::nullopt;
  bool complete;
  char32_t cp;
  const std::size_t len = Prefix(text, 0, complete, cp);
  if (!complete) return std::nullopt;
  return Decoded{cp, len};
}

}  // namespace platform::nrbf::utf8
