/*
 * Plays sound clips through an SDL audio device, whose callback pulls mixed samples from a
 * VoiceMixer. The mixer is shared between the callback and the calling code, so the methods that
 * use it take the device lock first. Play records the channel in knownChannels_, and Refresh
 * reapplies the levels of the recorded channels. That list is changed outside the lock, so Play,
 * Forget and Refresh belong on one thread.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {
// Holds the device lock for a scope, so that no early return leaves it locked.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : device_(d) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, int rate, int channels) {
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(std::clamp(channels, 1, 8));
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  // The callback's user data is set once the backend exists: the device starts paused.
  SDL_AudioSpec have{};
  // Device 0 marks a backend with nothing to close, so returning after a failed open destroys it
  // without touching SDL.
  auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(0, rate, want.channels));
  want.userdata = backend.get();
  // Rate and channel count may differ from the request, but the format may not, so the callback
  // can treat its buffer as floats.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    error = std::string("cannot open the audio output: ") + SDL_GetError();
    return nullptr;
  }
  backend->device_ = device;
  backend->rate_ = have.freq;
  backend->channels_ = have.channels;
  // Built from what the device really gives, and before the device is unpaused, so the first
  // callback finds it ready.
  backend->mixer_ = std::make_unique<VoiceMixer>(have.freq, have.channels);
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

SdlAudioBackend::SdlAudioBackend(SDL_AudioDeviceID device, int rate, int channels)
    : device_(device), rate_(rate), channels_(channels) {}

// This body runs before the members are destroyed, so mixer_ outlives the last callback.
SdlAudioBackend::~SdlAudioBackend() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
}

void SDLCALL SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes) {
  auto* backend = static_cast<SdlAudioBackend*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  std::size_t values = static_cast<std::size_t>(bytes) / sizeof(float);
  if (!backend->mixer_) {
    std::fill(out, out + values, 0.0f);
    return;
  }
  // Render takes frames, not single values: 8192 bytes are 2048 floats, or 1024 stereo frames.
  backend->mixer_->Render(out, values / static_cast<std::size_t>(backend->channels_));
}

// Stores the channel's address, which Refresh later dereferences, so Forget must be called before
// the channel is destroyed.
void SdlAudioBackend::Known(const SoundChannel& channel) {
  if (std::find(knownChannels_.begin(), knownChannels_.end(), &channel) == knownChannels_.end())
    knownChannels_.push_back(&channel);
}

// The caller must hold the device lock.
void SdlAudioBackend::Apply(const SoundChannel& channel) {
  // The channel's own volume is linear; zero (or less) silences it like a mute.
  bool silent = channel.mute || channel.volume <= 0;
  // A linear volume of 0.5 adds about -6 dB. The test keeps log10 away from zero and negative
  // volumes.
  float db = channel.GainDb() + (channel.volume > 0 ? 20.0f * std::log10(channel.volume) : 0.0f);
  mixer_->SetBus(&channel, db, silent);
}

void SdlAudioBackend::Play(const SoundChannel& channel, const ClipPtr& clip) {
  if (!clip) return;
  Known(channel);
  DeviceLock lock(device_);
  // Levels go in before the clip starts, so its first samples already have the right volume.
  Apply(channel);
  mixer_->Play(&channel, clip);
}

void SdlAudioBackend::Stop(const SoundChannel& channel) {
  DeviceLock lock(device_);
  mixer_->Stop(&channel);
}

bool SdlAudioBackend::IsPlaying(const SoundChannel& channel) const {
  DeviceLock lock(device_);
  return mixer_->IsPlaying(&channel);
}

void SdlAudioBackend::Forget(const SoundChannel& channel) {
  std::erase(knownChannels_, &channel);
  DeviceLock lock(device_);
  mixer_->RemoveBus(&channel);
}

void SdlAudioBackend::Refresh() {
  if (knownChannels_.empty()) return;
  DeviceLock lock(device_);
  for (const SoundChannel* c : knownChannels_) Apply(*c);
}

}  // namespace platform::sdl
