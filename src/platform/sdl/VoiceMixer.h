#pragma once
// The software mixer behind the SDL audio output, free of SDL so that tests can call it
// directly. Each sound channel is a bus with its own gain (decibels, from the mixer group) and
// mute; one-shot plays are voices on a bus that overlap freely. Render() resamples every voice
// to the output rate (linear interpolation), sums each bus, applies its gain and sums the buses.
// The sum then goes through a peak limiter: the pronunciation level reaches +20 dB, so a loud
// clip can exceed full scale, and hard clipping would crackle. The limiter follows the peak
// instantly and lets go over kReleaseSeconds; below kLimiterThreshold it leaves samples alone,
// so the channel gains stay exact for everything that does not approach full scale.
//
// Not thread-safe: the SDL backend calls it under the audio device's lock.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Clip.h"

namespace platform::sdl {

inline constexpr float kLimiterThreshold = 0.9f;  // linear; the output never exceeds it
inline constexpr double kReleaseSeconds = 0.1;
inline constexpr std::size_t kMaxVoices = 32;     // the oldest voice goes when a play needs room

float DbToGain(float db);  // 10^(db/20)

class VoiceMixer {
 public:
  VoiceMixer(int outputRate, int outputChannels);

  int OutputRate() const { return rate_; }
  int OutputChannels() const { return channels_; }

  // A bus per sound channel, named by any key the caller likes (the SDL backend uses the
  // channel's address). Unknown buses start at 0 dB, unmuted.
  void SetBus(const void* bus, float gainDb, bool mute);
  void Play(const void* bus, std::shared_ptr<const Clip> clip);
  void Stop(const void* bus);       // ends every voice on the bus
  bool IsPlaying(const void* bus) const;
  void RemoveBus(const void* bus);  // stops it and forgets its settings
  std::size_t VoiceCount() const { return voices_.size(); }

  // Writes `frames` interleaved frames (OutputChannels() values each) into `out`.
  void Render(float* out, std::size_t frames);

 private:
  struct Bus {
    const void* key = nullptr;
    float gain = 1;
    bool mute = false;
  };
  struct Voice {
    const void* bus = nullptr;
    std::shared_ptr<const Clip> clip;
    double position = 0;  // in the clip's frames
    double step = 1;      // clip frames per output frame
  };

  const Bus* FindBus(const void* key) const;
  // Adds the voice's next `frames` output frames into `out`; false once it has ended.
  bool MixVoice(Voice& v, float gain, float* out, std::size_t frames) const;
  float SampleAt(const Clip& clip, std::size_t frame, int outChannel) const;
  void Limit(float* out, std::size_t frames);

  int rate_;
  int channels_;
  std::vector<Bus> buses_;
  std::vector<Voice> voices_;
  float envelope_ = 0;
  float release_;  // per-frame decay of the limiter's envelope
};

}  // namespace platform::sdl
