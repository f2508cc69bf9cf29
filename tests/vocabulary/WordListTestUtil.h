/*
 * Loads the expected words of a fixture from its JSON file and formats optional strings for
 * failure messages. Fixture bytes come from the reader tests' helpers, so both suites use one
 * fixture directory.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/nrbf/NrbfTestUtil.h"
#include "vocabulary/WordListFile.h"

namespace wordlist_test {

// The fixture helpers are the reader tests' own.
using nrbf_test::AllFixtures;
using nrbf_test::Fixture;
using nrbf_test::FixtureDir;
using nrbf_test::ReadBytes;

// The expected result in dev-NAME.nrbf.json: nullopt for "nothing".
inline std::optional<std::vector<vocabulary::Word>> Expected(const std::string& name) {
  std::ifstream in(FixtureDir() / (name + ".nrbf.json"), std::ios::binary);
  const nlohmann::json j = nlohmann::json::parse(in);
  if (j.is_string()) {
    if (j.get<std::string>() != "nothing") throw std::runtime_error("unexpected JSON string in " + name);
    return std::nullopt;
  }
  std::vector<vocabulary::Word> words;
  for (const auto& o : j) {
    vocabulary::Word w;
    // The size check rejects surplus keys, and at() below throws for a missing one, so the keys
    // must match the fields exactly.
    if (o.size() != vocabulary::kWordFields.size()) throw std::runtime_error("bad word object in " + name);
    for (const auto& f : vocabulary::kWordFields) {
      const auto& v = o.at(std::string(f.name));
      // A JSON null leaves the field as nullopt, distinct from an empty string.
      if (!v.is_null()) w.*(f.member) = v.get<std::string>();
    }
    words.push_back(std::move(w));
  }
  return words;
}

// The quotes keep the text "null" apart from an absent value.
inline std::string Show(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "null"; }

}  // namespace wordlist_test
