#pragma once
// The one random generator of the app. The app never seeds it (it starts from the
// device's entropy); tests and the scenario runner may.
#include <cstdint>

namespace platform {

class Random {
 public:
  // A uniformly distributed whole number in [minInclusive, maxExclusive).
  // An empty range yields minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  static void Seed(std::uint64_t seed);
};

}  // namespace platform
