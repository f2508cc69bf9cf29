/*
 * Mixes overlapping clips into one interleaved float buffer. Play queues a voice with its own
 * position and step; Render clears the buffer, lets MixVoice add each unmuted voice with its bus
 * gain, drops ended voices and passes the sum through Limit. Voices refer to buses by key, so
 * either may exist without the other.
 */
#include "platform/sdl/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

// 0 dB gives 1, +20 dB gives 10 and -20 dB gives 0.1.
float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// The rate divides in Play and in the release factor, so both arguments are raised to at least 1.
// At 48000 Hz the factor is exp(-1/4800), about 0.9998 per frame.
VoiceMixer::VoiceMixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)),
      channels_(std::max(1, outputChannels)),
      release_(static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * rate_)))) {}

// The pointer goes into buses_, so SetBus or RemoveBus may invalidate it.
const VoiceMixer::Bus* VoiceMixer::FindBus(const void* key) const {
  for (const Bus& b : buses_)
    if (b.key == key) return &b;
  return nullptr;
}

void VoiceMixer::SetBus(const void* bus, float gainDb, bool mute) {
  for (Bus& b : buses_)
    if (b.key == bus) {
      b.gain = DbToGain(gainDb);
      b.mute = mute;
      return;
    }
  buses_.push_back({bus, DbToGain(gainDb), mute});
}

void VoiceMixer::Play(const void* bus, std::shared_ptr<const Clip> clip) {
  if (!clip || clip->channels <= 0 || clip->sampleRate <= 0 || clip->FrameCount() == 0) return;
  // New voices go to the back, so the front one is the oldest, whichever bus it is on.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  // A 24000 Hz clip on a 48000 Hz output steps 0.5, so each clip frame spans two output frames.
  double step = static_cast<double>(clip->sampleRate) / rate_;
  voices_.push_back({bus, std::move(clip), 0.0, step});
}

void VoiceMixer::Stop(const void* bus) {
  std::erase_if(voices_, [bus](const Voice& v) { return v.bus == bus; });
}

bool VoiceMixer::IsPlaying(const void* bus) const {
  return std::any_of(voices_.begin(), voices_.end(), [bus](const Voice& v) { return v.bus == bus; });
}

void VoiceMixer::RemoveBus(const void* bus) {
  Stop(bus);
  std::erase_if(buses_, [bus](const Bus& b) { return b.key == bus; });
}

float VoiceMixer::SampleAt(const Clip& clip, std::size_t frame, int outChannel) const {
  if (frame >= clip.FrameCount()) return 0;
  const float* f = clip.samples.data() + frame * static_cast<std::size_t>(clip.channels);
  if (clip.channels == 1) return f[0];
  if (channels_ == 1) {
    float sum = 0;
    for (int c = 0; c < clip.channels; ++c) sum += f[c];
    return sum / static_cast<float>(clip.channels);
  }
  return f[std::min(outChannel, clip.channels - 1)];
}

bool VoiceMixer::MixVoice(Voice& v, float gain, float* out, std::size_t frames) const {
  const Clip& clip = *v.clip;
  const double length = static_cast<double>(clip.FrameCount());
  for (std::size_t i = 0; i < frames; ++i) {
    if (v.position >= length) return false;
    auto index = static_cast<std::size_t>(v.position);
    float frac = static_cast<float>(v.position - static_cast<double>(index));
    for (int c = 0; c < channels_; ++c) {
      float a = SampleAt(clip, index, c);
      // Past the last frame SampleAt returns 0, so a fractional position there fades towards
      // silence.
      float s = frac == 0 ? a : a + (SampleAt(clip, index + 1, c) - a) * frac;
      out[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] += s * gain;
    }
    v.position += v.step;
  }
  return v.position < length;
}

void VoiceMixer::Render(float* out, std::size_t frames) {
  std::fill(out, out + frames * static_cast<std::size_t>(channels_), 0.0f);
  // A muted bus still advances its voices, so unmuting mid-clip resumes where the clip is now.
  for (Voice& v : voices_) {
    const Bus* bus = FindBus(v.bus);
    bool alive;
    if (bus && bus->mute) {
      v.position += v.step * static_cast<double>(frames);
      alive = v.position < static_cast<double>(v.clip->FrameCount());
    } else {
      alive = MixVoice(v, bus ? bus->gain : 1.0f, out, frames);
    }
    if (!alive) v.clip.reset();
  }
  // Ended voices are erased after the loop because erasing inside it would invalidate the
  // iteration.
  std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
  Limit(out, frames);
}

void VoiceMixer::Limit(float* out, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    float* f = out + i * static_cast<std::size_t>(channels_);
    float peak = 0;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(f[c]));
    // A peak of 1.8 gives a gain of 0.5, the same for each channel so the balance holds. The
    // envelope carries over between Render calls, so the release continues across buffers.
    envelope_ = std::max(peak, envelope_ * release_);
    if (envelope_ <= kLimiterThreshold) continue;
    // The envelope is at least this frame's peak, so the scaled frame stays within the
    // threshold; the clamp only trims float rounding.
    float g = kLimiterThreshold / envelope_;
    for (int c = 0; c < channels_; ++c) f[c] = std::clamp(f[c] * g, -kLimiterThreshold, kLimiterThreshold);
  }
}

}  // namespace platform::sdl
