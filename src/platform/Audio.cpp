/*
 * Keeps mixer volumes, logs plays and stops against the world's clock, and connects channels to
 * the backend in use. A channel reaches the backend through its world's audio service: it checks
 * the clip, then passes itself along, and the recording backend reads the mute flag and gain back
 * from it at that moment. Mixers are looked up by name, loaded on demand and then kept by the
 * service, so the plain pointers handed out stay usable while the service lives.
 */
#include "platform/Audio.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace platform {

// Groups that name the same parameter share one volume, and the last group added sets its starting
// value.
void AudioMixer::AddGroup(const std::string& group, const std::string& volumeParameter, float db) {
  groupParameter_[group] = volumeParameter;
  parameters_[volumeParameter] = db;
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  it->second = db;
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  db = it->second;
  return true;
}

float AudioMixer::GroupDb(const std::string& group) const {
  auto it = groupParameter_.find(group);
  if (it == groupParameter_.end()) return 0;
  float db = 0;
  GetFloat(it->second, db);
  return db;
}

// ---- Recording backend ----

void RecordingAudioBackend::Play(const SoundChannel& channel, const ClipPtr& clip) {
  double now = world_.Time();
  double& until = playingUntil_[&channel];
  // Clips overlap, so the channel stays busy until the longest one ends: a 2 s clip at time 10
  // gives 12, and a 0.5 s clip at 11 leaves it at 12 instead of cutting it to 11.5.
  until = std::max(until, now + (clip ? clip->LengthSeconds() : 0));
  events_.push_back({now, channel.GetNode().Name(), clip ? clip->name : "", SoundEvent::Kind::Play,
                     channel.mute, channel.GainDb()});
  if (sink) sink(events_.back());
}

void RecordingAudioBackend::Stop(const SoundChannel& channel) {
  playingUntil_[&channel] = 0;
  events_.push_back({world_.Time(), channel.GetNode().Name(), "", SoundEvent::Kind::Stop});
  if (sink) sink(events_.back());
}

bool RecordingAudioBackend::IsPlaying(const SoundChannel& channel) const {
  auto it = playingUntil_.find(&channel);
  return it != playingUntil_.end() && world_.Time() < it->second;
}

// Entries are keyed by address, so one left behind could be taken for the state of a later channel
// created at the same address.
void RecordingAudioBackend::Forget(const SoundChannel& channel) { playingUntil_.erase(&channel); }

// ---- Audio service ----

Audio::Audio(World& world) : world_(world), backend_(std::make_unique<RecordingAudioBackend>(world)) {}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

RecordingAudioBackend* Audio::Recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

AudioMixer* Audio::FindMixer(const std::string& name) {
  auto it = mixers_.find(name);
  if (it != mixers_.end()) return it->second.get();
  std::string path = world_.Res().ContentRoot() + "/audio/" + name + ".mixer.json";
  std::ifstream in(path);
  // A missing file is neither logged nor remembered, so the next lookup tries the disk again.
  if (!in) return nullptr;
  auto mixer = std::make_unique<AudioMixer>();
  mixer->name = name;
  try {
    auto doc = nlohmann::json::parse(in);
    for (auto& g : doc.at("groups"))
      mixer->AddGroup(g.at("name").get<std::string>(), g.at("volumeParameter").get<std::string>(),
                      g.value("db", 0.0f));
  } catch (const std::exception& e) {
    Log::Error("Bad mixer file " + path + ": " + e.what());
    // Groups read before the error are dropped with the local mixer, so a half-loaded one does not
    // reach the map.
    return nullptr;
  }
  AudioMixer* raw = mixer.get();
  mixers_[name] = std::move(mixer);
  return raw;
}

// Falls back to an empty mixer stored under the name; from then on FindMixer returns that one and
// no longer looks at the file.
AudioMixer& Audio::Mixer(const std::string& name) {
  if (AudioMixer* m = FindMixer(name)) return *m;
  auto mixer = std::make_unique<AudioMixer>();
  mixer->name = name;
  AudioMixer& ref = *mixer;
  mixers_[name] = std::move(mixer);
  return ref;
}

// ---- Channel ----

void SoundChannel::PlayOneShot(const ClipPtr& clip) {
  if (!clip || !clip->loaded) {
    Log::Error("Cannot play " + std::string(clip ? "unloaded clip " + clip->name : "a missing clip") +
               " on " + GetNode().Name());
    return;
  }
  GetWorld().GetAudio().Backend().Play(*this, clip);
}

void SoundChannel::Stop() { GetWorld().GetAudio().Backend().Stop(*this); }

bool SoundChannel::IsPlaying() const { return GetWorld().GetAudio().Backend().IsPlaying(*this); }

float SoundChannel::GainDb() const { return mixer ? mixer->GroupDb(group) : 0; }

void SoundChannel::OnRemoved() { GetWorld().GetAudio().Backend().Forget(*this); }

}  // namespace platform
