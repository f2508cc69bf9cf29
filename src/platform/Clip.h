#pragma once
// A decoded sound clip: interleaved 32-bit float samples at the clip's own rate.
// Clips are shared (std::shared_ptr) between the archive that made them, the channels
// that play them and the components that hold them; unloading an archive marks its
// clips unloaded so that a later play of such a clip is refused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Clip {
  std::string name;
  int sampleRate = 48000;
  int channels = 2;
  std::vector<float> samples;  // interleaved, channels * frames values in [-1, 1]
  bool loaded = true;

  std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double LengthSeconds() const {
    return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0;
  }
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace platform
