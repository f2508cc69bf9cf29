/*
 * Exercises the CSV and JSON conversions of word lists on in-memory strings, so a name such as
 * in.csv is only the prefix expected in error messages. Parse tests compare fields as optional
 * strings, which keeps an absent value apart from an empty one. Error tests turn a thrown
 * FormatError into its text and compare that. Write tests check the exact output, then parse it
 * back and expect the same words.
 */
#include <gtest/gtest.h>

#include "WordListFormats.h"
#include "vocabulary/WordListFile.h"

using vocabulary::Word;
using wordlist_tool::FormatError;
using wordlist_tool::ParseCsv;
using wordlist_tool::ParseJson;
using wordlist_tool::WriteCsv;
using wordlist_tool::WriteJson;

namespace {

// Has no line end, so a test can append another column or pick its own line ending. WriteCsv must
// emit the columns in this order.
const std::string kHeader =
    "englishWord,arabicWord,englishExample,arabicExample,spriteName,word_SoundClipName,example_SoundClipName";

// Returns a fixed marker when nothing is thrown, so a missing error shows up as a readable string
// mismatch.
std::string ErrorOf(const std::string& csv) {
  try {
    ParseCsv(csv, "in.csv");
  } catch (const FormatError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Csv, NullEmptyAndQuoted) {
  // Quoting decides the third and fourth cells: bare \N gives nullopt, quoted \N stays two
  // characters of text.
  const auto words = ParseCsv(kHeader + "\r\n" + "dog,\"\",\\N,\"\\N\",\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n", "in.csv");
  ASSERT_EQ(words.size(), 1u);
  const Word expected{"dog", "", std::nullopt, "\\N", "a,b", "say \"hi\"", "two\r\nlines"};
  EXPECT_EQ(words[0], expected);
}

TEST(Csv, HeaderInAnyOrderLfLineEndsBomAndNoFinalNewline) {
  // The byte order mark must be dropped, or it would become part of the first column name and
  // spriteName would not be recognised.
  const std::string csv =
      "\xEF\xBB\xBF" "spriteName,englishWord,arabicWord,englishExample,arabicExample,word_SoundClipName,"
      "example_SoundClipName\nimg,cat,\xD9\x82\xD8\xB7,,,,\\N";
  const auto words = ParseCsv(csv, "in.csv");
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].spriteName, "img");
  EXPECT_EQ(words[0].englishWord, "cat");
  EXPECT_EQ(words[0].arabicWord, "\xD9\x82\xD8\xB7");
  EXPECT_EQ(words[0].englishExample, "");
  EXPECT_EQ(words[0].example_SoundClipName, std::nullopt);
}

TEST(Csv, HeaderOnlyAndTrailingBlankLines) {
  EXPECT_TRUE(ParseCsv(kHeader + "\r\n", "in.csv").empty());
  // Six commas make seven empty cells, which is a word; the blank lines after it add none.
  EXPECT_EQ(ParseCsv(kHeader + "\r\n,,,,,,\r\n\r\n\n", "in.csv").size(), 1u);
}

TEST(Csv, ErrorsNameFileAndLine) {
  EXPECT_EQ(ErrorOf(""), "in.csv: empty file (expected a header row)");
  EXPECT_EQ(ErrorOf("englishWord,arabicWord\r\n"), "in.csv:1: the header row has no column 'englishExample'");
  EXPECT_EQ(ErrorOf(kHeader + ",extra\r\n"), "in.csv:1: unknown column 'extra' in the header row");
  EXPECT_EQ(ErrorOf(kHeader + ",englishWord\r\n"), "in.csv:1: column 'englishWord' appears twice in the header row");
  EXPECT_EQ(ErrorOf(kHeader + "\r\na,b,c,d,e,f,g\r\na,b\r\n"), "in.csv:3: row has 2 cells, the header has 7");
  EXPECT_EQ(ErrorOf(kHeader + "\r\n\"multi\r\nline\",b,c,d,e,f,g\r\nx\r\n"), "in.csv:4: row has 1 cells, the header has 7");
  // A blank line is skipped only at the end; before another row it counts as a row with one cell.
  EXPECT_EQ(ErrorOf(kHeader + "\r\n\r\na,b,c,d,e,f,g\r\n"), "in.csv:2: row has 1 cells, the header has 7");
  EXPECT_EQ(ErrorOf(kHeader + "\r\na\"b,b,c,d,e,f,g\r\n"),
            "in.csv:2: quote inside an unquoted cell (quote the whole cell and double the quote)");
  EXPECT_EQ(ErrorOf(kHeader + "\r\n\"a\"b,b,c,d,e,f,g\r\n"),
            "in.csv:2: unexpected character after a closing quote (a quote inside a cell must be doubled)");
  EXPECT_EQ(ErrorOf(kHeader + "\r\n\"open,b,c,d,e,f,g\r\n"), "in.csv:2: quoted cell is not closed before the end of the file");
  // The byte position counts from 1: 103 header bytes, 2 for CRLF and 12 for the six cells with
  // their commas put the bad byte at 118.
  EXPECT_EQ(ErrorOf(kHeader + "\r\na,b,c,d,e,f,\xFF\r\n"), "in.csv:2: invalid UTF-8 (byte 118 of the file)");
}

TEST(Csv, WriteThenParse) {
  const std::vector<Word> words{
      Word{},
      Word{"", "", "", "", "", "", ""},
      Word{"\\N", "\"", ",", "\r\n", "\n", " lead", "\xF0\x9F\x90\xB6"},
  };
  const std::string csv = WriteCsv(words);
  EXPECT_EQ(csv.substr(0, kHeader.size() + 2), kHeader + "\r\n");
  EXPECT_NE(csv.find("\\N,\\N,\\N,\\N,\\N,\\N,\\N\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n,,,,,,\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\"\\N\",\"\"\"\",\",\","), std::string::npos);
  EXPECT_EQ(ParseCsv(csv, "x.csv"), words);
}

TEST(Json, ParseAndErrors) {
  const auto words = ParseJson(
      R"([{"englishWord": "a", "arabicWord": null, "spriteName": ""}, {}])", "in.json");
  ASSERT_EQ(words.size(), 2u);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(words[0], (Word{"a", std::nullopt, std::nullopt, std::nullopt, "", std::nullopt, std::nullopt}));
  EXPECT_EQ(words[1], Word{});
  const auto error = [](const std::string& json) {
    try {
      ParseJson(json, "in.json");
    } catch (const FormatError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  EXPECT_EQ(error(R"([{"englishword": "a"}])"), "in.json: word 1: unknown key 'englishword'");
  EXPECT_EQ(error(R"([{"englishWord": 3}])"), "in.json: word 1: 'englishWord' is neither a string nor null");
  EXPECT_EQ(error(R"({"englishWord": "a"})"), "in.json: expected a JSON array of word objects");
  EXPECT_EQ(error(R"("nothing")"), "in.json: the file says \"nothing\" (no word list), there are no words to convert");
  // rfind with position 0 matches only at the start, which leaves the parser's own wording after
  // the prefix open.
  EXPECT_EQ(error("[\n{\"englishWord\": \"a\",\n}]").rfind("in.json:3: JSON parse error", 0), 0u) << error("[\n{\"englishWord\": \"a\",\n}]");
}

TEST(Json, WriteEscapesInvisibleCharacters) {
  // The no-break space and the emoji stay as raw UTF-8. U+E0001 lies above U+FFFF, so its escape
  // is the surrogate pair DB40 DC01.
  const std::vector<Word> words{Word{"\xE2\x80\x8F" "x" "\xEF\xBB\xBF", "a\"b\\c\nd\te\x01", std::nullopt, "\xC2\xA0",
                                     "\xF3\xA0\x80\x81", "", "\xF0\x9F\x90\xB6"}};
  const std::string json = WriteJson(words);
  EXPECT_EQ(json,
            "[\n  {\"englishWord\": \"\\u200Fx\\uFEFF\", \"arabicWord\": \"a\\\"b\\\\c\\nd\\te\\u0001\", "
            "\"englishExample\": null, \"arabicExample\": \"\xC2\xA0\", \"spriteName\": \"\\uDB40\\uDC01\", "
            "\"word_SoundClipName\": \"\", \"example_SoundClipName\": \"\xF0\x9F\x90\xB6\"}\n]\n");
  EXPECT_EQ(ParseJson(json, "x.json"), words);
  EXPECT_EQ(WriteJson({}), "[]\n");
}

}  // namespace
