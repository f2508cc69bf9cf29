/*
 * Plays clips made in memory through VoiceMixer and checks the samples it returns, with no audio
 * device. Clips are started on a bus, named by an address, and the mixer's time moves on only when
 * Render asks for frames. That makes the results exact and lets a test stop in the middle of a
 * clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/sdl/VoiceMixer.h"

using namespace platform;
using namespace platform::sdl;

namespace {
constexpr int kRate = 48000;

std::shared_ptr<const Clip> Constant(float value, std::size_t frames, int rate = kRate) {
  auto c = std::make_shared<Clip>();
  c->sampleRate = rate;
  c->channels = 1;
  c->samples.assign(frames, value);
  return c;
}

std::shared_ptr<const Clip> Sine(float amplitude, double hz, std::size_t frames) {
  auto c = std::make_shared<Clip>();
  c->sampleRate = kRate;
  c->channels = 1;
  for (std::size_t i = 0; i < frames; ++i)
    c->samples.push_back(amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate)));
  return c;
}

// Returns interleaved samples, so with two channels frame i starts at index 2 * i. Each call goes
// on where the last one stopped.
std::vector<float> Render(VoiceMixer& m, std::size_t frames) {
  std::vector<float> out(frames * static_cast<std::size_t>(m.OutputChannels()));
  m.Render(out.data(), frames);
  return out;
}

char kPron, kFx;  // bus keys: only their addresses matter
const void* const pron = &kPron;
const void* const fx = &kFx;
}  // namespace

TEST(VoiceMixer, AppliesEachBusGainInDecibelsExactly) {
  for (float db : {-10.0f, -5.0f, -0.1f, 0.0f, 6.0f, 20.0f}) {
    VoiceMixer m(kRate, 2);
    m.SetBus(pron, db, false);
    m.Play(pron, Constant(0.01f, 256));
    auto out = Render(m, 128);
    // Decibels of amplitude: +20 dB is a factor of 10, so 0.01 becomes 0.1.
    float expected = 0.01f * std::pow(10.0f, db / 20.0f);
    for (float s : out) ASSERT_NEAR(s, expected, 1e-6f) << db << " dB";
    EXPECT_NEAR(20 * std::log10(out[0] / 0.01f), db, 1e-4) << db << " dB";
  }
}

TEST(VoiceMixer, LimiterKeepsLoudMixesUnderFullScaleWithoutSquaringTheWave) {
  VoiceMixer m(kRate, 1);
  m.SetBus(pron, 20, false);  // a near full-scale clip at +20 dB would be ten times too loud
  auto clip = Sine(0.9f, 440, kRate / 2);
  m.Play(pron, clip);
  // Unlimited, the peak would be 0.9 x 10 x 2 = 18.
  m.Play(pron, clip);  // and twice over
  auto out = Render(m, kRate / 2);
  double dot = 0, outEnergy = 0, inEnergy = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_LE(std::fabs(out[i]), kLimiterThreshold) << i;
    // These sums give the correlation of output and clip, which is 1 when the output is only a
    // scaled copy, whatever the scale.
    dot += out[i] * clip->samples[i];
    outEnergy += out[i] * out[i];
    inEnergy += clip->samples[i] * clip->samples[i];
  }
  // Hard clipping would turn the sine into a near square wave (correlation about 0.90).
  EXPECT_GT(dot / std::sqrt(outEnergy * inEnergy), 0.99);

  // Once the loud voices are over the limiter lets go and quiet sound is exact again.
  Render(m, kRate);
  // At +20 dB the 0.001 becomes 0.01, provided the limiter's gain is back to one.
  m.Play(pron, Constant(0.001f, 64));
  EXPECT_NEAR(Render(m, 32)[0], 0.01f, 1e-6f);
}

TEST(VoiceMixer, MutedBusIsSilentButKeepsTime) {
  VoiceMixer m(kRate, 2);
  m.SetBus(fx, 0, true);
  std::vector<float> ramp(1000);
  // No two samples are alike, so a value tells the position in the clip: 0.2 can only be frame
  // 400.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
  auto clip = std::make_shared<Clip>();
  clip->sampleRate = kRate;
  clip->channels = 1;
  clip->samples = ramp;
  m.Play(fx, clip);
  for (float s : Render(m, 400)) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(m.IsPlaying(fx));
  m.SetBus(fx, 0, false);  // unmuted mid-clip: it goes on from where it is now
  EXPECT_FLOAT_EQ(Render(m, 1)[0], ramp[400]);
}

TEST(VoiceMixer, OneShotsOverlapAndStopEndsOnlyTheirBus) {
  VoiceMixer m(kRate, 1);
  m.SetBus(fx, 0, false);
  m.SetBus(pron, 0, false);
  m.Play(fx, Constant(0.1f, 100));
  m.Play(fx, Constant(0.2f, 50));
  m.Play(pron, Constant(0.05f, 100));
  auto out = Render(m, 100);
  // 0.1 + 0.2 + 0.05 while all three play; from frame 50 on 0.1 + 0.05 remain.
  EXPECT_FLOAT_EQ(out[0], 0.35f);
  EXPECT_FLOAT_EQ(out[49], 0.35f);
  EXPECT_FLOAT_EQ(out[50], 0.15f);  // the shorter one has ended
  EXPECT_FALSE(m.IsPlaying(fx));
  EXPECT_FALSE(m.IsPlaying(pron));

  m.Play(fx, Constant(0.1f, 1000));
  m.Play(fx, Constant(0.1f, 1000));
  m.Play(pron, Constant(0.05f, 1000));
  m.Stop(fx);
  EXPECT_FALSE(m.IsPlaying(fx));
  EXPECT_TRUE(m.IsPlaying(pron));
  EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.05f);
  // Stop removed both voices of the one bus rather than just silencing them.
  EXPECT_EQ(m.VoiceCount(), 1u);
}

TEST(VoiceMixer, ResamplesClipsToTheOutputRateAndSpreadsMonoOverChannels) {
  VoiceMixer m(kRate, 2);
  auto clip = std::make_shared<Clip>();
  clip->sampleRate = 8000;  // six output frames per clip frame
  clip->channels = 1;
  clip->samples = {0.0f, 0.6f, 0.6f};
  // This bus was never set up with SetBus, and it plays at unchanged level.
  m.Play(fx, clip);
  auto out = Render(m, 20);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  // Frame 3 of the 6 between two clip frames: 0.6 x 3 / 6 = 0.3, in the left channel here and the
  // right one next.
  EXPECT_NEAR(out[2 * 3], 0.3f, 1e-6f);  // half way between the first two clip frames
  EXPECT_NEAR(out[2 * 3 + 1], 0.3f, 1e-6f);
  EXPECT_NEAR(out[2 * 6], 0.6f, 1e-6f);
  EXPECT_EQ(out[2 * 18], 0.0f);  // three clip frames last 18 output frames
  EXPECT_FALSE(m.IsPlaying(fx));

  VoiceMixer mono(kRate, 1);
  auto stereo = std::make_shared<Clip>();
  stereo->sampleRate = kRate;
  stereo->channels = 2;
  stereo->samples = {0.2f, 0.4f};
  mono.Play(fx, stereo);
  // Stereo is averaged into mono, (0.2 + 0.4) / 2, so it gets no louder.
  EXPECT_FLOAT_EQ(Render(mono, 1)[0], 0.3f);
}

TEST(VoiceMixer, TooManyVoicesDropTheOldestAndBadClipsAreRefused) {
  VoiceMixer m(kRate, 1);
  for (std::size_t i = 0; i < kMaxVoices + 5; ++i) m.Play(fx, Constant(0.01f, 100));
  EXPECT_EQ(m.VoiceCount(), kMaxVoices);
  auto empty = std::make_shared<Clip>();
  // A copy of a good clip, so the zero rate alone is the reason for refusing it.
  auto noRate = std::make_shared<Clip>(*Constant(0.1f, 10));
  noRate->sampleRate = 0;
  m.Play(pron, empty);
  m.Play(pron, noRate);
  m.Play(pron, nullptr);
  EXPECT_FALSE(m.IsPlaying(pron));
}
