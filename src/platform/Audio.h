#pragma once
// Sound: channels (components) play clips one-shot on top of each other, routed through the
// mixer's groups, whose volumes are named parameters in decibels. A backend does the actual
// output: the SDL device backend mixes for real; the recording backend (tests, headless runs)
// logs every play and stop and models each clip's length on the frame clock.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clip.h"
#include "platform/Component.h"

namespace platform {

class World;
class SoundChannel;

// Mixer with groups; each group's volume is one exposed parameter (decibels, 0 = unity).
class AudioMixer {
 public:
  std::string name;
  void AddGroup(const std::string& group, const std::string& volumeParameter, float db = 0);
  bool SetFloat(const std::string& parameter, float db);   // false when there is no such parameter
  bool GetFloat(const std::string& parameter, float& db) const;
  // The volume of a group in decibels (0 for an unknown group).
  float GroupDb(const std::string& group) const;
  const std::map<std::string, float>& Parameters() const { return parameters_; }

 private:
  std::map<std::string, float> parameters_;
  std::map<std::string, std::string> groupParameter_;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(const SoundChannel& channel, const ClipPtr& clip) = 0;
  virtual void Stop(const SoundChannel& channel) = 0;
  virtual bool IsPlaying(const SoundChannel& channel) const = 0;
  virtual void Forget(const SoundChannel&) {}
};

struct SoundEvent {
  double time = 0;
  std::string channel;  // the channel's node name
  std::string clip;
  enum class Kind { Play, Stop } kind = Kind::Play;
  bool muted = false;
  float gainDb = 0;
};

class RecordingAudioBackend : public AudioBackend {
 public:
  explicit RecordingAudioBackend(World& world) : world_(world) {}
  void Play(const SoundChannel& channel, const ClipPtr& clip) override;
  void Stop(const SoundChannel& channel) override;
  bool IsPlaying(const SoundChannel& channel) const override;
  void Forget(const SoundChannel& channel) override;
  const std::vector<SoundEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  std::function<void(const SoundEvent&)> sink;

 private:
  World& world_;
  std::vector<SoundEvent> events_;
  std::map<const SoundChannel*, double> playingUntil_;
};

class Audio {
 public:
  explicit Audio(World& world);
  AudioMixer& Mixer(const std::string& name);  // loaded from audio/<name>.mixer.json on first use
  AudioMixer* FindMixer(const std::string& name);
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The recording backend when it is the one in use, else none.
  RecordingAudioBackend* Recording();

 private:
  World& world_;
  std::map<std::string, std::unique_ptr<AudioMixer>> mixers_;
  std::unique_ptr<AudioBackend> backend_;
};

class SoundChannel : public Component {
 public:
  AudioMixer* mixer = nullptr;
  std::string group;  // the mixer group the channel plays through
  bool mute = false;
  float volume = 1;   // linear, 0..1

  void PlayOneShot(const ClipPtr& clip);
  void Stop();
  bool IsPlaying() const;
  void SetMute(bool m) { mute = m; }
  // The gain in decibels that the mixer gives this channel.
  float GainDb() const;
  void OnRemoved() override;
};

}  // namespace platform
