#pragma once
// One entry of a lesson's vocabulary. Any field may be absent (a null in
// the word list file); the empty text is a different value from an absent one. UTF-8.
#include <optional>
#include <string>

namespace vocabulary {

struct Word {
  std::optional<std::string> englishWord;
  std::optional<std::string> arabicWord;
  std::optional<std::string> englishExample;
  std::optional<std::string> arabicExample;
  std::optional<std::string> spriteName;
  std::optional<std::string> word_SoundClipName;
  std::optional<std::string> example_SoundClipName;

  friend bool operator==(const Word&, const Word&) = default;
};

}  // namespace vocabulary
