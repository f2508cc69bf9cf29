/*
 * Locates the stream fixtures on disk and loads them for the tests. The path helpers build on one
 * directory, which the build must supply as the macro WG_NRBF_FIXTURE_DIR. Fixtures are passed
 * around by name without extension, and the loader adds ".nrbf" back.
 */
#pragma once
// Helpers shared by the [MS-NRBF] tests.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace nrbf_test {

inline std::filesystem::path FixtureDir() { return std::filesystem::path(WG_NRBF_FIXTURE_DIR); }

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Throwing makes a missing fixture fail with its path instead of looking like an empty stream.
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> Fixture(const std::string& name) { return ReadBytes(FixtureDir() / (name + ".nrbf")); }

inline std::string ReadText(const std::filesystem::path& path) {
  const auto bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Every dev-*.nrbf fixture name (without extension), sorted.
inline std::vector<std::string> AllFixtures() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(FixtureDir())) {
    if (e.path().extension() == ".nrbf") names.push_back(e.path().stem().string());
  }
  // Directory iteration has no specified order, so sorting keeps test runs repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// The fixtures small enough to be mutated exhaustively.
inline std::vector<std::string> SmallFixtures() {
  std::vector<std::string> names;
  for (const auto& n : AllFixtures()) {
    // Sizes strictly below 4096 bytes pass; the sorted order is kept.
    if (std::filesystem::file_size(FixtureDir() / (n + ".nrbf")) < 4096) names.push_back(n);
  }
  return names;
}

}  // namespace nrbf_test
