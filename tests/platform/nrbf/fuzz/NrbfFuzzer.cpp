// libFuzzer target: the [MS-NRBF] reader and the word list mapping on arbitrary bytes.
// Oracles besides the sanitizers: only ReadError may escape; every resolved reference points
// at the object with its id; a word list that was read survives a write/read round trip.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/nrbf/NrbfReader.h"
#include "vocabulary/WordListFile.h"

namespace nrbf = platform::nrbf;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckValue(const nrbf::Document& doc, const nrbf::Value& v) {
  if (const auto* r = std::get_if<nrbf::ObjectRef>(&v)) {
    Check(r->index < doc.objects.size());
    Check(doc.objects[r->index].id == r->id);
  }
}

void CheckDocument(const nrbf::Document& doc) {
  if (doc.root) Check(*doc.root < doc.objects.size());
  for (const auto& o : doc.objects) {
    if (const auto* c = o.AsClass()) {
      Check(c->members.size() == c->layout->memberNames.size());
      for (const auto& m : c->members) CheckValue(doc, m);
    } else if (const auto* a = o.AsArray()) {
      std::uint32_t previous = 0;
      bool first = true;
      for (const auto& e : a->entries) {
        Check(e.index < a->length);
        Check(first || e.index > previous);
        previous = e.index;
        first = false;
        CheckValue(doc, e.value);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  nrbf::ReaderOptions options;
  if (size > 0) {
    // Vary the options with the last byte (it is also part of the stream, usually after MessageEnd).
    options.utf8 = static_cast<nrbf::Utf8Policy>(data[size - 1] % 3);
    options.allowTrailingBytes = (data[size - 1] & 4) == 0;
  }
  try {
    const nrbf::Document doc = nrbf::Read(bytes, options);
    CheckDocument(doc);
    const auto words = vocabulary::ReadWordList(doc);
    if (words && options.utf8 != nrbf::Utf8Policy::Preserve) {
      for (bool share : {false, true}) {
        vocabulary::WordListWriteOptions w;
        w.shareEqualStrings = share;
        const auto again = vocabulary::ReadWordList(vocabulary::WriteWordList(*words, w));
        Check(again.has_value() && *again == *words);
      }
    }
  } catch (const nrbf::ReadError&) {
  }
  return 0;
}
