#pragma once
// Text forms of a word list for the wordlist-convert tool: CSV and JSON (see README.md).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary/Word.h"

namespace wordlist_tool {

// A bad input file. what() reads "FILE:LINE: problem" (or "FILE: problem").
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// CSV: a header row naming the seven fields (any order, each once), then one row per word.
// RFC 4180 quoting, UTF-8, CRLF or LF line ends. An unquoted cell that is exactly \N is an
// absent value; any other cell (including an empty one and a quoted "\N") is text.
std::vector<vocabulary::Word> ParseCsv(std::string_view text, const std::string& fileName);
std::string WriteCsv(const std::vector<vocabulary::Word>& words);

// JSON: an array of objects with the seven fields as keys, each a string or null (a missing
// key is null; another key is an error). Written one word per line, like the fixtures'
// expected-result files, with invisible format characters \u-escaped.
std::vector<vocabulary::Word> ParseJson(std::string_view text, const std::string& fileName);
std::string WriteJson(const std::vector<vocabulary::Word>& words);

}  // namespace wordlist_tool
