#pragma once
// Sound output through an SDL audio device. The device's callback (SDL's audio thread) renders
// a VoiceMixer; the main thread changes it only under the device lock. Each sound channel is a
// bus of the mixer: its gain is the channel's mixer-group level in decibels plus its own linear
// volume, and its mute. Refresh() copies those settings once per frame, so a slider or a mute
// toggle reaches a clip that is already playing within a frame.
//
// The audio thread reads only a clip's samples, which never change once decoded; it holds a
// share of the clip so that unloading its archive cannot free them under it. The clip's
// `loaded` flag is checked on the main thread (SoundChannel::PlayOneShot) before any play.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/sdl/VoiceMixer.h"

namespace platform::sdl {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the default output device (SDL's audio subsystem must be initialised) as 32-bit
  // float; the rate and channel count may differ from the ones asked for. On failure returns
  // null and sets `error` to SDL's text.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error, int rate = 48000, int channels = 2);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(const SoundChannel& channel, const ClipPtr& clip) override;
  void Stop(const SoundChannel& channel) override;
  bool IsPlaying(const SoundChannel& channel) const override;
  void Forget(const SoundChannel& channel) override;

  // Copies every known channel's gain and mute to the audio thread (main thread, every frame).
  void Refresh();
  int Rate() const { return rate_; }
  int Channels() const { return channels_; }

 private:
  SdlAudioBackend(SDL_AudioDeviceID device, int rate, int channels);
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes);
  void Apply(const SoundChannel& channel);  // under the lock
  void Known(const SoundChannel& channel);

  SDL_AudioDeviceID device_ = 0;
  int rate_;
  int channels_;
  std::unique_ptr<VoiceMixer> mixer_;
  std::vector<const SoundChannel*> knownChannels_;
};

}  // namespace platform::sdl
