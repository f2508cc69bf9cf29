/*
 * Converts word lists between CSV or JSON text and Word records, with kWordFields as the one table
 * of field names, order and members. ParseCsv checks the encoding, has SplitCsv cut the text into
 * cells and maps columns to fields through the header; ParseJson maps object keys in the same way.
 * The writers emit the fields in table order. Both formats keep an absent value apart from an
 * empty string. Malformed input is thrown as FormatError.
 */
#include "WordListFormats.h"

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/nrbf/Utf8.h"
#include "vocabulary/WordListFile.h"

namespace wordlist_tool {
namespace {

using vocabulary::kWordFields;
using vocabulary::Word;

// A backslash and an N. Unquoted it stands for an absent value; in quotes it is ordinary text.
constexpr std::string_view kNullCell = "\\N";

std::size_t LineOf(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

[[noreturn]] void Fail(const std::string& file, std::size_t line, const std::string& problem) {
  throw FormatError(file + ":" + std::to_string(line) + ": " + problem);
}

struct Cell {
  std::string text;
  // Kept because quotes carry meaning: they turn \N into text, and they stop a final row with one
  // empty cell from being dropped as a blank line.
  bool quoted = false;
};

struct Row {
  std::vector<Cell> cells;
  std::size_t line = 0;  // line on which the row starts
};

// Each outer turn reads a row and each inner turn a cell. A comma promises another cell even at
// the end of the text, so "a," gives two cells. A line end after the last row starts no further
// row.
std::vector<Row> SplitCsv(std::string_view text, const std::string& file) {
  std::vector<Row> rows;
  std::size_t i = 0, line = 1;
  const std::size_t n = text.size();
  while (i < n) {
    Row row;
    row.line = line;
    while (true) {  // one cell
      Cell cell;
      if (i < n && text[i] == '"') {
        cell.quoted = true;
        ++i;
        while (true) {
          // Names the line where the row starts, since an unclosed quote has carried `line` on to
          // the end of the file.
          if (i >= n) Fail(file, row.line, "quoted cell is not closed before the end of the file");
          if (text[i] == '"') {
            // Two quotes in a row stand for one and the cell goes on; a lone quote closes it. So
            // "a""b" reads as a"b.
            if (i + 1 < n && text[i + 1] == '"') {
              cell.text += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // A newline in quotes belongs to the cell but still counts, so later messages name the
          // right line.
          if (text[i] == '\n') ++line;
          cell.text += text[i++];
        }
        if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
          Fail(file, line, "unexpected character after a closing quote (a quote inside a cell must be doubled)");
        }
      } else {
        while (i < n && text[i] != ',' && text[i] != '\n') {
          if (text[i] == '"') Fail(file, line, "quote inside an unquoted cell (quote the whole cell and double the quote)");
          if (text[i] == '\r') {
            // Only CR followed by LF ends a row; the pair is left for the code after the cell to
            // consume.
            if (i + 1 < n && text[i + 1] == '\n') break;
            Fail(file, line, "carriage return inside an unquoted cell");
          }
          cell.text += text[i++];
        }
      }
      row.cells.push_back(std::move(cell));
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      // Both branches above reject a lone carriage return, so a newline is certain to follow this
      // one.
      if (i < n && text[i] == '\r') ++i;
      if (i < n && text[i] == '\n') {
        ++i;
        ++line;
      }
      break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool NeedsQuotes(std::string_view s) {
  // Text that happens to be \N needs quotes, or ParseCsv would read it back as absent.
  return s == kNullCell || s.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendCsvCell(std::string& out, const std::optional<std::string>& value) {
  if (!value) {
    // Left unquoted on purpose; an empty string writes no characters at all, so the two read back
    // differently.
    out += kNullCell;
    return;
  }
  if (!NeedsQuotes(*value)) {
    out += *value;
    return;
  }
  out += '"';
  for (char c : *value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Invisible format characters (Unicode category Cf) and the line/paragraph separators:
// written as \u escapes so that the JSON stays readable in an editor.
bool EscapeInJson(char32_t c) {
  return c == 0x00AD || (c >= 0x0600 && c <= 0x0605) || c == 0x061C || c == 0x06DD || c == 0x070F ||
         c == 0x0890 || c == 0x0891 || c == 0x08E2 || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) ||
         c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || c == 0x110BD || c == 0x110CD ||
         (c >= 0x13430 && c <= 0x1343F) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F);
}

void AppendU(std::string& out, unsigned v) {
  static const char* hex = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(v >> shift) & 0xF];
}

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    // No UTF-8 sequence is longer than four bytes, so this slice is enough for one character.
    const auto d = platform::nrbf::utf8::DecodeOne(s.substr(i, 4));
    if (!d) throw FormatError("text is not valid UTF-8");
    const char32_t c = d->codePoint;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          AppendU(out, static_cast<unsigned>(c));
        } else if (EscapeInJson(c)) {
          if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            AppendU(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            AppendU(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
          } else {
            AppendU(out, static_cast<unsigned>(c));
          }
        } else {
          out.append(s.substr(i, d->length));
        }
    }
    i += d->length;
  }
  out += '"';
}

}  // namespace

std::vector<Word> ParseCsv(std::string_view text, const std::string& file) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a leading byte order mark
  // SplitCsv then works byte by byte, which is sound for valid UTF-8: commas, quotes and line ends
  // never occur as bytes inside a longer character.
  if (const auto bad = platform::nrbf::utf8::FirstInvalid(text)) {
    Fail(file, LineOf(text, *bad), "invalid UTF-8 (byte " + std::to_string(*bad + 1) + " of the file)");
  }
  std::vector<Row> rows = SplitCsv(text, file);
  // Blank lines at the very end of the file are not rows.
  while (rows.size() > 1 && rows.back().cells.size() == 1 && !rows.back().cells[0].quoted &&
         rows.back().cells[0].text.empty()) {
    rows.pop_back();
  }
  if (rows.empty()) throw FormatError(file + ": empty file (expected a header row)");

  // Header: column -> field.
  const Row& header = rows[0];
  // Lets the columns come in any order, while `seen` makes sure that each field appears exactly
  // once.
  std::vector<std::size_t> fieldOfColumn;
  std::array<bool, kWordFields.size()> seen{};
  for (const Cell& c : header.cells) {
    std::size_t f = 0;
    while (f < kWordFields.size() && kWordFields[f].name != c.text) ++f;
    if (f == kWordFields.size()) Fail(file, header.line, "unknown column '" + c.text + "' in the header row");
    if (seen[f]) Fail(file, header.line, "column '" + c.text + "' appears twice in the header row");
    seen[f] = true;
    fieldOfColumn.push_back(f);
  }
  for (std::size_t f = 0; f < kWordFields.size(); ++f) {
    if (!seen[f]) Fail(file, header.line, "the header row has no column '" + std::string(kWordFields[f].name) + "'");
  }

  std::vector<Word> words;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const Row& row = rows[r];
    if (row.cells.size() != fieldOfColumn.size()) {
      Fail(file, row.line, "row has " + std::to_string(row.cells.size()) + " cells, the header has " +
                               std::to_string(fieldOfColumn.size()));
    }
    Word& w = words.emplace_back();
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const Cell& cell = row.cells[c];
      // Leaves the member unset. An empty cell is assigned instead and becomes a present, empty
      // string.
      if (!cell.quoted && cell.text == kNullCell) continue;  // absent
      w.*(kWordFields[fieldOfColumn[c]].member) = cell.text;
    }
  }
  return words;
}

std::string WriteCsv(const std::vector<Word>& words) {
  std::string out;
  for (std::size_t f = 0; f < kWordFields.size(); ++f) {
    if (f) out += ',';
    out += kWordFields[f].name;
  }
  out += "\r\n";
  for (const Word& w : words) {
    for (std::size_t f = 0; f < kWordFields.size(); ++f) {
      if (f) out += ',';
      AppendCsvCell(out, w.*(kWordFields[f].member));
    }
    out += "\r\n";
  }
  return out;
}

std::vector<Word> ParseJson(std::string_view text, const std::string& file) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1 and LineOf from 0; the test for 0 keeps the subtraction from wrapping
    // round.
    Fail(file, LineOf(text, e.byte == 0 ? 0 : e.byte - 1), std::string("JSON parse error: ") + e.what());
  }
  if (j.is_string() && j.get<std::string>() == "nothing") {
    throw FormatError(file + ": the file says \"nothing\" (no word list), there are no words to convert");
  }
  if (!j.is_array()) throw FormatError(file + ": expected a JSON array of word objects");
  std::vector<Word> words;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& o = j[i];
    const std::string where = file + ": word " + std::to_string(i + 1) + ": ";
    if (!o.is_object()) throw FormatError(where + "not a JSON object");
    Word& w = words.emplace_back();
    for (const auto& [key, value] : o.items()) {
      std::size_t f = 0;
      while (f < kWordFields.size() && kWordFields[f].name != key) ++f;
      if (f == kWordFields.size()) throw FormatError(where + "unknown key '" + key + "'");
      // A null and a missing key have the same effect: the member stays unset.
      if (value.is_null()) continue;
      if (!value.is_string()) throw FormatError(where + "'" + key + "' is neither a string nor null");
      w.*(kWordFields[f].member) = value.get<std::string>();
    }
  }
  return words;
}

std::string WriteJson(const std::vector<Word>& words) {
  // Still a valid array, which ParseJson reads as no words.
  if (words.empty()) return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    out += "  {";
    for (std::size_t f = 0; f < kWordFields.size(); ++f) {
      if (f) out += ", ";
      out += '"';
      out += kWordFields[f].name;
      out += "\": ";
      const auto& v = words[i].*(kWordFields[f].member);
      if (v) {
        AppendJsonString(out, *v);
      } else {
        out += "null";
      }
    }
    // JSON allows no comma after the last element.
    out += i + 1 < words.size() ? "},\n" : "}\n";
  }
  out += "]\n";
  return out;
}

}  // namespace wordlist_tool
