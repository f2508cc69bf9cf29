#include "platform/RtlShaper.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <vector>

namespace platform {

namespace {

constexpr char16_t kYeh = 0x064A;
constexpr char16_t kFarsiYeh = 0x06CC;

// ICU's shaping turns the harakat into their spacing presentation forms (U+FE70..U+FE7F).
// A left-to-right renderer would then give each its own cell; the combining marks
// (U+064B..U+0652) sit on the letter drawn before them instead.
char16_t CombiningMarkOf(char16_t c) {
  switch (c) {
    case 0xFE70: case 0xFE71: return 0x064B;  // fathatan
    case 0xFE72: return 0x064C;               // dammatan
    case 0xFE74: return 0x064D;               // kasratan
    case 0xFE76: case 0xFE77: return 0x064E;  // fatha
    case 0xFE78: case 0xFE79: return 0x064F;  // damma
    case 0xFE7A: case 0xFE7B: return 0x0650;  // kasra
    case 0xFE7C: case 0xFE7D: return 0x0651;  // shadda
    case 0xFE7E: case 0xFE7F: return 0x0652;  // sukun
    default: return c;
  }
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

}  // namespace

struct RtlShaper::Work {
  struct Tag {
    std::u16string name;
    std::u16string open;
    std::u16string close;  // the text that closed it, or a made-up </name>
  };
  // A character of the text without its tags, with the stack of tags that enclose it.
  struct StyledText {
    std::u16string text;
    std::vector<int> state;  // per code unit: an index into `states`
    void Clear() {
      text.clear();
      state.clear();
    }
    void Push(char16_t c, int s) {
      text.push_back(c);
      state.push_back(s);
    }
  };

  std::u16string source;
  StyledText plain, line;
  std::u16string shaped;
  std::vector<Tag> tags;
  std::vector<std::vector<int>> states;  // every stack of open tags met, as tag indices
  std::vector<int> emittedStack;         // the tags open in the output right now
  std::vector<std::pair<char32_t, int>> pendingMarks;
  std::vector<int32_t> visualMap;
  std::u32string visual;
  UBiDi* bidi = nullptr;
  RtlShapeOptions options;

  void Decode(std::string_view input);
  void SplitTags();
  std::size_t MatchTag(std::size_t at) const;  // the tag's length, 0 when no tag starts here
  void CloseTag(const std::u16string& name, const std::u16string& text, std::vector<int>& stack);
  void ShapeLine(std::size_t begin, std::size_t end);
  void Reorder();
  void Emit(char32_t c, int state);
  void CloseAll();
  void AppendTagText(const std::u16string& text);
};

void RtlShaper::Work::Decode(std::string_view input) {
  source.resize(input.size());  // a UTF-8 string never has fewer bytes than UTF-16 units
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(source.data(), static_cast<int32_t>(source.size()), &length, input.data(),
                       static_cast<int32_t>(input.size()), 0xFFFD, nullptr, &error);
  source.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
}

std::size_t RtlShaper::Work::MatchTag(std::size_t at) const {
  std::size_t i = at + 1;
  if (i < source.size() && source[i] == u'/') ++i;
  if (i >= source.size() || !IsAsciiLetter(source[i])) return 0;
  for (; i < source.size(); ++i) {
    if (source[i] == u'>') return i + 1 - at;
    if (source[i] == u'<') return 0;
  }
  return 0;
}

void RtlShaper::Work::CloseTag(const std::u16string& name, const std::u16string& text, std::vector<int>& stack) {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (tags[static_cast<std::size_t>(*it)].name != name) continue;
    tags[static_cast<std::size_t>(*it)].close = text;
    stack.erase(std::next(it).base());
    return;
  }
}

// Takes the tags out of the text; every remaining code unit remembers the tags around it.
void RtlShaper::Work::SplitTags() {
  plain.Clear();
  tags.clear();
  states.assign(1, {});
  int current = 0;
  for (std::size_t i = 0; i < source.size();) {
    std::size_t length = options.fixTags && source[i] == u'<' ? MatchTag(i) : 0;
    if (length == 0) {
      plain.Push(source[i++], current);
      continue;
    }
    std::u16string text = source.substr(i, length);
    bool closing = text[1] == u'/';
    std::size_t nameStart = closing ? 2 : 1, nameEnd = nameStart;
    while (nameEnd < text.size() && IsAsciiLetter(text[nameEnd])) ++nameEnd;
    std::u16string name = text.substr(nameStart, nameEnd - nameStart);
    std::vector<int> stack = states[static_cast<std::size_t>(current)];
    if (closing) {
      std::size_t before = stack.size();
      CloseTag(name, text, stack);
      if (stack.size() == before) {  // closes nothing: plain text
        plain.Push(source[i++], current);
        continue;
      }
    } else {
      tags.push_back({name, text, u"</" + name + u">"});
      stack.push_back(static_cast<int>(tags.size() - 1));
    }
    states.push_back(std::move(stack));
    current = static_cast<int>(states.size() - 1);
    i += length;
  }
}

// Shapes plain[begin, end) (one line, logical order) into `line`: presentation forms, the
// cells freed by lam-alef ligatures dropped, harakat back to combining marks.
void RtlShaper::Work::ShapeLine(std::size_t begin, std::size_t end) {
  line.Clear();
  std::u16string& logical = shaped;
  logical.assign(plain.text, begin, end - begin);
  if (options.farsi)
    for (char16_t& c : logical)
      if (c == kYeh) c = kFarsiYeh;
  std::u16string letters = logical;
  uint32_t flags = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_FIXED_SPACES_NEAR;
  if (!options.preserveNumbers)
    flags |= U_SHAPE_DIGITS_EN2AN | (options.farsi ? U_SHAPE_DIGIT_TYPE_AN_EXTENDED : U_SHAPE_DIGIT_TYPE_AN);
  UErrorCode error = U_ZERO_ERROR;
  int32_t n = static_cast<int32_t>(logical.size());
  int32_t written = n == 0 ? 0 : u_shapeArabic(logical.data(), n, letters.data(), n, flags, &error);
  if (U_FAILURE(error) || written != n) letters = logical;  // show the letters unjoined rather than nothing
  for (std::size_t i = 0; i < letters.size(); ++i) {
    bool ligatureFiller = letters[i] == u' ' && logical[i] != u' ';
    if (!ligatureFiller) line.Push(CombiningMarkOf(letters[i]), plain.state[begin + i]);
  }
}

// Puts `line` in visual order (left to right) and emits it. In a right-to-left run the bidi
// order puts a letter's marks before it; they are emitted after it, in their logical order.
void RtlShaper::Work::Reorder() {
  int32_t n = static_cast<int32_t>(line.text.size());
  if (n == 0) return;
  UErrorCode error = U_ZERO_ERROR;
  ubidi_setPara(bidi, line.text.data(), n, UBIDI_DEFAULT_LTR, nullptr, &error);
  visualMap.resize(static_cast<std::size_t>(n));
  ubidi_getVisualMap(bidi, visualMap.data(), &error);
  const UBiDiLevel* levels = U_SUCCESS(error) ? ubidi_getLevels(bidi, &error) : nullptr;
  if (U_FAILURE(error) || !levels) {
    for (int32_t i = 0; i < n; ++i) visualMap[static_cast<std::size_t>(i)] = i;
  }
  pendingMarks.clear();
  for (int32_t v = 0; v < n; ++v) {
    std::size_t at = static_cast<std::size_t>(visualMap[static_cast<std::size_t>(v)]);
    char16_t unit = line.text[at];
    if (U16_IS_TRAIL(unit) && at > 0 && U16_IS_LEAD(line.text[at - 1])) continue;  // sent with its lead
    char32_t c = unit;
    if (U16_IS_LEAD(unit) && at + 1 < line.text.size() && U16_IS_TRAIL(line.text[at + 1]))
      c = U16_GET_SUPPLEMENTARY(unit, line.text[at + 1]);
    bool rightToLeft = levels && (levels[at] & 1);
    int state = line.state[at];
    if (rightToLeft && u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK) {
      pendingMarks.emplace_back(c, state);
      continue;
    }
    Emit(rightToLeft ? static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c))) : c, state);
    for (auto it = pendingMarks.rbegin(); it != pendingMarks.rend(); ++it) Emit(it->first, it->second);
    pendingMarks.clear();
  }
  for (auto& [mark, state] : pendingMarks) Emit(mark, state);
}

void RtlShaper::Work::AppendTagText(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    visual.push_back(static_cast<char32_t>(c));
  }
}

// Emits one character, first closing and opening tags so that exactly its own tags are open.
void RtlShaper::Work::Emit(char32_t c, int state) {
  const std::vector<int>& wanted = states[static_cast<std::size_t>(state)];
  std::size_t common = 0;
  while (common < wanted.size() && common < emittedStack.size() && wanted[common] == emittedStack[common]) ++common;
  while (emittedStack.size() > common) {
    AppendTagText(tags[static_cast<std::size_t>(emittedStack.back())].close);
    emittedStack.pop_back();
  }
  for (std::size_t k = common; k < wanted.size(); ++k) {
    AppendTagText(tags[static_cast<std::size_t>(wanted[k])].open);
    emittedStack.push_back(wanted[k]);
  }
  visual.push_back(c);
}

void RtlShaper::Work::CloseAll() {
  while (!emittedStack.empty()) {
    AppendTagText(tags[static_cast<std::size_t>(emittedStack.back())].close);
    emittedStack.pop_back();
  }
}

RtlShaper::RtlShaper() : work_(std::make_unique<Work>()) { work_->bidi = ubidi_open(); }

RtlShaper::~RtlShaper() {
  if (work_->bidi) ubidi_close(work_->bidi);
}

void RtlShaper::ShapeReversed(std::string_view input, const RtlShapeOptions& options, std::u32string& out) {
  Work& w = *work_;
  w.options = options;
  w.visual.clear();
  w.emittedStack.clear();
  w.Decode(input);
  w.SplitTags();
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= w.plain.text.size(); ++i) {
    if (i < w.plain.text.size() && !IsLineBreak(w.plain.text[i])) continue;
    w.ShapeLine(begin, i);
    if (w.bidi) w.Reorder();
    w.CloseAll();
    if (i < w.plain.text.size()) w.visual.push_back(w.plain.text[i]);
    begin = i + 1;
  }
  if (w.plain.text.empty()) {  // nothing but tags: nothing to shape or reorder
    w.visual.clear();
    w.AppendTagText(w.source);
  }
  for (auto it = w.visual.rbegin(); it != w.visual.rend(); ++it) AppendDoubling(out, *it);
}

void AppendDoubling(std::u32string& out, char32_t c) {
  if (out.size() == out.capacity()) out.reserve(out.capacity() < 8 ? 16 : out.capacity() * 2);
  out.push_back(c);
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : text) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace platform
