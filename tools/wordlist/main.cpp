// wordlist-convert: converts word list files ([MS-NRBF] List<Word>) to and from CSV / JSON.
// See README.md.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "WordListFormats.h"
#include "vocabulary/WordListFile.h"

namespace {

namespace fs = std::filesystem;
using wordlist_tool::FormatError;

// Process exit statuses; 0 means success or requested help.
constexpr int kUsage = 1;
constexpr int kBadInput = 2;
constexpr int kNotAWordList = 3;
constexpr int kIoError = 4;

// A separate type lets main report file system trouble as kIoError instead of kBadInput.
struct IoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Usage() {
  std::cerr << "usage:\n"
               "  wordlist-convert to-nrbf IN.csv|IN.json OUT [--library NAME] [--capacity N] [--share-strings]\n"
               "  wordlist-convert from-nrbf IN OUT.csv|OUT.json\n"
               "The text format is chosen by the file name's extension (.csv or .json).\n";
}

// Returns the extension with its dot in lower case, so Words.CSV gives .csv. The cast to unsigned
// char is needed because tolower is undefined for negative char values.
std::string Extension(const std::string& path) {
  std::string e = fs::path(path).extension().string();
  for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps CRLF and NRBF bytes unchanged on platforms that translate line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IoError("cannot open " + path);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw IoError("cannot read " + path);
  return s;
}

// Writes through a temporary file and a rename, so that a failed run leaves no partial output.
void WriteFile(const std::string& path, const void* data, std::size_t size) {
  // The temporary file sits beside the target, so the rename stays within one directory. An
  // existing file of that name is overwritten.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError("cannot create " + tmp);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so a full disk may only show up here; the stream is
    // therefore tested after the close. It also has to be closed before the rename below.
    out.close();
    if (!out) {
      std::remove(tmp.c_str());
      throw IoError("cannot write " + tmp);
    }
  }
  std::error_code ec;
  // The error_code overload does not throw on a failed rename, which leaves room to delete the
  // temporary file and raise IoError. A filesystem_error would end up as kBadInput in main.
  fs::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    throw IoError("cannot rename " + tmp + " to " + path + ": " + ec.message());
  }
}

// Expects IN and OUT first, then options in any order; a repeated option takes its last value. The
// output is written only after parsing and serialising have succeeded, so a bad input leaves an
// existing OUT untouched.
int ToNrbf(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage(), kUsage;
  const std::string& in = args[0];
  const std::string& out = args[1];
  vocabulary::WordListWriteOptions options;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--share-strings") {
      options.shareEqualStrings = true;
    } else if (args[i] == "--library" && i + 1 < args.size()) {
      options.libraryName = args[++i];
    } else if (args[i] == "--capacity" && i + 1 < args.size()) {
      try {
        std::size_t used = 0;
        const long v = std::stol(args[++i], &used);
        // stol stops at the first non-digit, so 12abc would pass as 12 without the length check.
        // This throw shares the handler below with stol's own exceptions. The upper limit,
        // 2147483591, fits in int32_t, so the cast loses nothing.
        if (used != args[i].size() || v < 0 || v > 0x7FFFFFC7) throw std::out_of_range("capacity");
        options.capacity = static_cast<std::int32_t>(v);
      } catch (const std::exception&) {
        std::cerr << "wordlist-convert: --capacity needs a number from 0 to 2147483591\n";
        return kUsage;
      }
    } else {
      std::cerr << "wordlist-convert: unknown option " << args[i] << "\n";
      return Usage(), kUsage;
    }
  }
  const std::string ext = Extension(in);
  if (ext != ".csv" && ext != ".json") {
    std::cerr << "wordlist-convert: " << in << ": the input must be a .csv or .json file\n";
    return kUsage;
  }
  const std::string text = ReadFile(in);
  const auto words = ext == ".csv" ? wordlist_tool::ParseCsv(text, in) : wordlist_tool::ParseJson(text, in);
  const auto bytes = vocabulary::WriteWordList(words, options);
  WriteFile(out, bytes.data(), bytes.size());
  std::cerr << "wordlist-convert: wrote " << words.size() << " words (" << bytes.size() << " bytes) to " << out << "\n";
  return 0;
}

// Takes exactly two arguments and checks the output extension before reading, so a wrong name
// fails early.
int FromNrbf(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage(), kUsage;
  const std::string& in = args[0];
  const std::string& out = args[1];
  const std::string ext = Extension(out);
  if (ext != ".csv" && ext != ".json") {
    std::cerr << "wordlist-convert: " << out << ": the output must be a .csv or .json file\n";
    return kUsage;
  }
  const std::string data = ReadFile(in);
  // The span only views the bytes in data, so data has to stay alive during the call.
  const auto words = vocabulary::ReadWordList(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
  // An empty result means the root is something other than a word list, and it gets its own exit
  // status. A word list without words still converts.
  if (!words) {
    std::cerr << "wordlist-convert: " << in << ": valid [MS-NRBF], but the root is not a List<Word>; nothing written\n";
    return kNotAWordList;
  }
  const std::string text = ext == ".csv" ? wordlist_tool::WriteCsv(*words) : wordlist_tool::WriteJson(*words);
  WriteFile(out, text.data(), text.size());
  std::cerr << "wordlist-convert: wrote " << words->size() << " words to " << out << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(), kUsage;
  // This must be a copy: after the erase below, a reference to args[0] would name the input path
  // instead of the command.
  const std::string command = args[0];
  // Leaves the input path as args[0], which both converters and the ReadError handler rely on.
  args.erase(args.begin());
  try {
    if (command == "to-nrbf") return ToNrbf(args);
    if (command == "from-nrbf") return FromNrbf(args);
    // Requested help exits with 0, while the same text after a mistake exits with kUsage. Both go
    // to stderr.
    if (command == "-h" || command == "--help") return Usage(), 0;
    std::cerr << "wordlist-convert: unknown command " << command << "\n";
    return Usage(), kUsage;
  } catch (const FormatError& e) {
    std::cerr << "wordlist-convert: " << e.what() << "\n";
    return kBadInput;
  } catch (const platform::nrbf::ReadError& e) {
    // Adds the input path here, whereas a FormatError message already starts with the file name.
    std::cerr << "wordlist-convert: " << (args.empty() ? "" : args[0] + ": ") << e.what() << "\n";
    return kBadInput;
  } catch (const IoError& e) {
    std::cerr << "wordlist-convert: " << e.what() << "\n";
    return kIoError;
  } catch (const std::exception& e) {
    // Has to come last, because handlers are tried in order and this one would also catch
    // FormatError and IoError. Other failures, such as running out of memory, end here too.
    std::cerr << "wordlist-convert: " << e.what() << "\n";
    return kBadInput;
  }
}
