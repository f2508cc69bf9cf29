#pragma once
// A general reader for the .NET Remoting Binary Format ([MS-NRBF]).
//
// Read() decodes a whole stream held in memory into a Document (see NrbfTypes.h). The input
// is treated as untrusted: decoding is iterative (nesting depth costs heap memory in
// proportion to the bytes that express it, never stack), nothing is allocated from a
// declared size before that size has been checked against the bytes left, every record is
// decoded once, and references are resolved through a hash map after the last record.
// Any malformed, truncated or inconsistent stream raises ReadError. See README.md in this
// folder for what is accepted and what is rejected.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/nrbf/NrbfTypes.h"

namespace platform::nrbf {

// The stream is not valid [MS-NRBF] (or is not what the caller expected of it).
// what() reads "NRBF read error at offset N (0xHEX): problem".
class ReadError : public std::runtime_error {
 public:
  ReadError(std::size_t offset, const std::string& problem);
  std::size_t offset() const noexcept { return offset_; }
  const std::string& problem() const noexcept { return problem_; }

 private:
  std::size_t offset_;
  std::string problem_;
};

// What to do with a string (LengthPrefixedString) whose bytes are not well-formed UTF-8.
enum class Utf8Policy {
  Replace,   // replace each ill-formed subsequence by U+FFFD, as .NET's reader does (default)
  Reject,    // raise ReadError
  Preserve,  // keep the bytes as they are
};

struct ReaderOptions {
  Utf8Policy utf8 = Utf8Policy::Replace;
  // .NET stops reading at MessageEnd and leaves what follows in the stream; by default so
  // does this reader. When false, bytes after MessageEnd are a ReadError.
  bool allowTrailingBytes = true;
};

// Decodes `bytes`, which must hold one whole stream: header record ... MessageEnd.
Document Read(std::span<const std::uint8_t> bytes, const ReaderOptions& options = {});

}  // namespace platform::nrbf
