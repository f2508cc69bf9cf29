// nrbf_bench: reading (and writing) the word list fixtures.
// Reports time per iteration, bytes_per_second (file bytes read per second), the file size
// (file_bytes) and the number of words.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nrbf/NrbfReader.h"
#include "vocabulary/WordListFile.h"

namespace {

// Loads a fixture once and keeps its bytes for the run, because the library may call a benchmark
// function several times while it settles the iteration count. The reference points into the
// cache, and adding a new name can move the cache's entries, so use it only until a different
// fixture is asked for. A file that cannot be opened throws.
const std::vector<std::uint8_t>& Fixture(const std::string& name) {
  static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cache;
  for (const auto& [n, bytes] : cache) {
    if (n == name) return bytes;
  }
  std::ifstream in(std::string(WG_NRBF_FIXTURE_DIR) + "/" + name + ".nrbf", std::ios::binary);
  if (!in) throw std::runtime_error("cannot open fixture " + name);
  cache.emplace_back(name, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  return cache.back().second;
}

void Report(benchmark::State& state, std::size_t bytes, std::size_t words) {
  // The library divides this total by the elapsed time, so it has to cover the whole run: 10
  // iterations over 2000 bytes count as 20000.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["words"] = static_cast<double>(words);
}

void BM_ReadWordList(benchmark::State& state, const std::string& name) {
  const auto& bytes = Fixture(name);
  std::size_t words = 0;
  for (auto _ : state) {
    auto list = vocabulary::ReadWordList(bytes);
    words = list->size();
    benchmark::DoNotOptimize(list);
  }
  Report(state, bytes.size(), words);
}

void BM_ReadDocument(benchmark::State& state, const std::string& name) {
  const auto& bytes = Fixture(name);
  std::size_t objects = 0;
  for (auto _ : state) {
    auto doc = platform::nrbf::Read(bytes);
    objects = doc.objects.size();
    benchmark::DoNotOptimize(doc);
  }
  // This reader yields objects and no word count, so words is reported as 0 and the objects get a
  // counter of their own.
  Report(state, bytes.size(), 0);
  state.counters["objects"] = static_cast<double>(objects);
}

void BM_WriteWordList(benchmark::State& state, const std::string& name) {
  // Decoded before the loop, so that only the writing is timed.
  const auto words = *vocabulary::ReadWordList(Fixture(name));
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = vocabulary::WriteWordList(words);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  // The size is that of the bytes just written, not of the fixture.
  Report(state, size, words.size());
}

BENCHMARK_CAPTURE(BM_ReadWordList, dev_large, std::string("dev-large"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDocument, dev_large, std::string("dev-large"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteWordList, dev_large, std::string("dev-large"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWordList, dev_basic, std::string("dev-basic"))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
