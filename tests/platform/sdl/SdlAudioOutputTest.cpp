// Sound through a real SDL audio device: SDL's disk driver writes what the device is given to a
// file, so the tests read back the very samples a loudspeaker would get.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <thread>

#include "TestWorld.h"
#include "platform/Audio.h"
#include "platform/ClipDecoder.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "SoundPanel.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "sound/SoundManager.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A quiet tone, so that +20 dB stays far below the limiter.
ClipPtr Tone(float amplitude, double seconds) {
  auto c = std::make_shared<Clip>();
  c->name = "tone";
  c->sampleRate = 48000;
  c->channels = 1;
  auto n = static_cast<std::size_t>(seconds * c->sampleRate);
  for (std::size_t i = 0; i < n; ++i)
    c->samples.push_back(amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 330.0 * i / 48000)));
  return c;
}

double Energy(const std::vector<float>& samples, std::size_t stride = 1) {
  double e = 0;
  for (std::size_t i = 0; i < samples.size(); i += stride) e += double(samples[i]) * samples[i];
  return e;
}

// What the device was given, first channel only, with the index of the first and last sound.
struct Output {
  int rate = 0;
  std::vector<float> left;
  std::size_t first = 0, last = 0;
  float peak = 0;
};

class DiskAudio : public ::testing::Test {
 protected:
  TestWorld tw;
  SoundManager* sm = nullptr;
  sdl::SdlAudioBackend* backend = nullptr;
  std::filesystem::path file;

  void SetUp() override {
    std::string correct = ReadBytes(std::filesystem::path(WG_CONTENT_DIR) / "audio/sfx/correct.wav");
    ASSERT_FALSE(correct.empty());
    ASSERT_TRUE(testing_support::OpenSoundPanel(tw, correct));
    sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);

    setenv("SDL_AUDIODRIVER", "disk", 1);
    file = tw.content() / "output.raw";
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    std::string error;
    auto b = sdl::SdlAudioBackend::Open(error);
    ASSERT_NE(b, nullptr) << error;
    backend = b.get();
    tw.world().GetAudio().SetBackend(std::move(b));
  }
  void TearDown() override {
    if (backend) tw.world().GetAudio().SetBackend(std::make_unique<RecordingAudioBackend>(tw.world()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Runs frames until the channel is quiet, then closes the device and reads what it got.
  Output Finish(SoundChannel& channel) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (channel.IsPlaying() && std::chrono::steady_clock::now() < end) {
      tw.world().Frame();
      backend->Refresh();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(channel.IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last buffers reach the file
    Output o;
    o.rate = backend->Rate();
    int channels = backend->Channels();
    tw.world().GetAudio().SetBackend(std::make_unique<RecordingAudioBackend>(tw.world()));  // closes it
    backend = nullptr;
    std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.size() % (sizeof(float) * channels), 0u);
    std::vector<float> all(bytes.size() / sizeof(float));
    std::memcpy(all.data(), bytes.data(), all.size() * sizeof(float));
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(channels)) o.left.push_back(all[i]);
    bool any = false;
    for (std::size_t i = 0; i < o.left.size(); ++i) {
      o.peak = std::max(o.peak, std::fabs(o.left[i]));
      if (o.left[i] == 0) continue;
      if (!any) o.first = i;
      o.last = i;
      any = true;
    }
    return o;
  }
};

double ToDb(double energyRatio) { return 10 * std::log10(energyRatio); }
}  // namespace

TEST_F(DiskAudio, TheRightAnswerClipReachesTheOutputAtTheEffectsLevel) {
  sm->PlayCorrectAnswerSFX();  // effects start at -5 dB
  Output o = Finish(*sm->effectsSource.Get());
  ASSERT_GT(o.peak, 0.0f) << "nothing reached the device";
  const Clip& clip = *sm->correctAnswerSFX;
  double seconds = double(o.last - o.first + 1) / o.rate;
  EXPECT_NEAR(seconds, clip.LengthSeconds(), 0.02);
  // Energy per second is what resampling keeps: compare the clip's with the output's.
  double clipEnergy = Energy(clip.samples, static_cast<std::size_t>(clip.channels)) / clip.sampleRate;
  double outEnergy = Energy(o.left) / o.rate;
  double level = ToDb(outEnergy / clipEnergy);
  std::cout << "right-answer clip at the output: " << level << " dB (mixer -5 dB)\n";
  EXPECT_NEAR(level, -5.0, 0.5);
}

TEST_F(DiskAudio, PronunciationSliderAtOneIsTwentyDecibelsOverZero) {
  auto tone = Tone(0.02f, 0.25);
  sm->pronunciationVolumeSlider->SetValue(1.0f / 3.0f);  // 30 v - 10 = 0 dB
  sm->PlayPronunciation(tone);
  double zero = Energy(Finish(*sm->pronunciationSource.Get()).left);

  std::string error;
  auto b = sdl::SdlAudioBackend::Open(error);  // a second recording: the file starts afresh
  ASSERT_NE(b, nullptr) << error;
  backend = b.get();
  tw.world().GetAudio().SetBackend(std::move(b));
  sm->pronunciationVolumeSlider->SetValue(1.0f);
  sm->PlayPronunciation(tone);
  double twenty = Energy(Finish(*sm->pronunciationSource.Get()).left);

  ASSERT_GT(zero, 0);
  double gain = ToDb(twenty / zero);
  std::cout << "pronunciation slider 1 vs 1/3: " << gain << " dB\n";
  EXPECT_NEAR(gain, 20.0, 0.5);
}

TEST_F(DiskAudio, AMutedChannelOutputsSilence) {
  sm->pronunciationToggle->SetIsOn(true);
  ASSERT_TRUE(sm->pronunciationSource->mute);
  sm->PlayPronunciation(Tone(0.5f, 0.2));
  Output o = Finish(*sm->pronunciationSource.Get());
  EXPECT_GT(o.left.size(), 0u);
  EXPECT_EQ(o.peak, 0.0f);
}
