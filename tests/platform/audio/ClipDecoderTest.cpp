/*
 * Feeds whole sound files, as bytes in memory, to DecodeClip and checks the clip or the error text
 * that comes back. Table-driven suites cover the committed fixtures, hand-built WAV sample layouts
 * and inputs that must be refused. Separate tests then cut and damage the good fixtures at each
 * byte position and probe the length limit. Throughout, a null clip must come with a reason and a
 * good clip with an empty error.
 */
#include "platform/ClipDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "AudioTestFiles.h"

namespace {

using audiotest::Bytes;
using audiotest::Fixture;
using audiotest::FloatBytes;
using audiotest::MakeWav;
using audiotest::WavFormat;
using platform::DecodeClip;
using testing::HasSubstr;

// Takes the absolute value of each sample, so a negative swing counts as much as a positive one.
// An empty clip gives 0.
float Peak(const platform::Clip& clip) {
  float peak = 0.0f;
  for (float sample : clip.samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

struct FileCase {
  const char* file;
  int rate;
  int channels;
  std::size_t frames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileCase. Failure messages then show the file name instead of a dump of the struct's bytes.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.file; }

class DecodeFile : public testing::TestWithParam<FileCase> {};

// The fixtures are half-scale tones; a peak near 0.5 shows the samples were scaled right.
TEST_P(DecodeFile, GivesTheFileShapeAndLevel) {
  const FileCase& c = GetParam();
  std::string error;
  const auto clip = DecodeClip("tone", Fixture(c.file), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(clip->name, "tone");
  EXPECT_EQ(clip->sampleRate, c.rate);
  EXPECT_EQ(clip->channels, c.channels);
  EXPECT_EQ(clip->FrameCount(), c.frames);
  // FrameCount counts one sample per channel as one frame, while samples holds all channels
  // together: the stereo WAV has 1600 frames and so 3200 samples.
  EXPECT_EQ(clip->samples.size(), c.frames * static_cast<std::size_t>(c.channels));
  EXPECT_NEAR(Peak(*clip), 0.5f, 0.05f);
  EXPECT_TRUE(clip->loaded);
}

// The two fixtures differ in format, rate and channel count, so a decoder that assumed a fixed
// shape would fail one of them. At these rates they last 0.1 and 0.2 seconds.
INSTANTIATE_TEST_SUITE_P(Fixtures, DecodeFile,
                         testing::Values(FileCase{"tone.wav", 16000, 2, 1600}, FileCase{"tone.ogg", 22050, 1, 4410}));

// One sample encoding: data holds the raw little-endian bytes that MakeWav wraps in a header, and
// expected holds the decoded values in the same interleaved order.
struct LayoutCase {
  const char* label;
  WavFormat format;
  Bytes data;
  std::vector<float> expected;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.label; }

class DecodeWavLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(DecodeWavLayout, ScalesSamplesToUnitRange) {
  const LayoutCase& c = GetParam();
  std::string error;
  const auto clip = DecodeClip("x", MakeWav(c.format, c.data), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels, c.format.channels);
  EXPECT_EQ(clip->sampleRate, static_cast<int>(c.format.rate));
  EXPECT_THAT(clip->samples, testing::Pointwise(testing::FloatNear(1e-6f), c.expected));
}

// NaN compares unequal even to itself, so it appears only as input below; the expected output for
// it is a plain 0.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Integer samples are divided by half their range. Unsigned 8-bit is centred on 0x80, so 0xC0
// gives (192 - 128) / 128 = 0.5. In signed 16-bit the bytes 0x00, 0x40 form 0x4000, and 16384 /
// 32768 = 0.5, while 0x8000 gives -1. Floats pass through unless they leave the range: 3 becomes
// 1, -2 becomes -1 and NaN becomes 0. The labels become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DecodeWavLayout,
    testing::Values(
        LayoutCase{"unsigned8", {1, 1, 8000, 8}, {0x00, 0x80, 0xC0}, {-1.0f, 0.0f, 0.5f}},
        LayoutCase{"signed16", {1, 1, 8000, 16}, {0x00, 0x80, 0x00, 0x40, 0x00, 0x00}, {-1.0f, 0.5f, 0.0f}},
        LayoutCase{"signed24", {1, 1, 8000, 24}, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
        LayoutCase{"signed32", {1, 1, 8000, 32}, {0, 0, 0, 0x80, 0, 0, 0, 0x40}, {-1.0f, 0.5f}},
        LayoutCase{"float32", {3, 1, 8000, 32}, FloatBytes({0.25f, -0.75f}), {0.25f, -0.75f}},
        LayoutCase{"float32OutOfRange", {3, 1, 8000, 32}, FloatBytes({3.0f, -2.0f, kNaN}), {1.0f, -1.0f, 0.0f}},
        LayoutCase{"stereoInterleaved", {1, 2, 44100, 16}, {0x00, 0x40, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x20},
                   {0.5f, -0.5f, 0.0f, 0.25f}}),
    [](const auto& info) { return std::string(info.param.label); });

struct BadCase {
  const char* label;
  std::function<Bytes()> bytes;  // made when the test runs, so a missing fixture fails just it
  const char* reason;            // expected in the error text; "" for any
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.label; }

class DecodeBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(DecodeBadInput, GivesAnError) {
  const BadCase& c = GetParam();
  std::string error;
  EXPECT_EQ(DecodeClip("x", c.bytes(), error), nullptr);
  EXPECT_NE(error, "");
  // An empty reason is a substring of any text, so those cases rely on the check above to prove
  // that there is a message.
  EXPECT_THAT(error, HasSubstr(c.reason));
}

// Keeps only the 12 bytes of "RIFF", the size and "WAVE". That is enough to be recognised as a
// WAV, so the expected complaint is that it is incomplete, not that the format is unknown.
Bytes WavHeaderOnly() {
  Bytes wav = MakeWav({}, {});
  wav.resize(12);
  return wav;
}

// The last two inputs are well formed apart from the value under test: nine 8-bit channels with
// nine bytes make exactly one frame, and ten bytes at 10 Hz make one second. The refusal therefore
// has to come from the channel count or the rate.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DecodeBadInput,
    testing::Values(
        BadCase{"empty", [] { return Bytes{}; }, "not a WAV or Ogg"},
        BadCase{"text", [] { return audiotest::Text("hello, this is not a sound"); }, "not a WAV or Ogg"},
        BadCase{"riffHeaderOnly", WavHeaderOnly, "incomplete"},
        BadCase{"oggMagicOnly", [] { return audiotest::Text("OggS"); }, "incomplete"},
        BadCase{"corruptWav", [] { return Fixture("corrupt.wav"); }, ""},
        BadCase{"corruptOgg", [] { return Fixture("corrupt.ogg"); }, ""},
        BadCase{"truncatedOgg", [] { return Fixture("truncated.ogg"); }, "incomplete"},
        BadCase{"tooManyChannels", [] { return MakeWav({1, 9, 8000, 8}, Bytes(9, 0x80)); }, "channel count"},
        BadCase{"rateTooLow", [] { return MakeWav({1, 1, 10, 8}, Bytes(10, 0x80)); }, "sample rate"}),
    [](const auto& info) { return std::string(info.param.label); });

// A file cut anywhere is refused, rather than played short or read past its end.
TEST(DecodeClip, RefusesEveryCutOfAGoodFile) {
  for (const char* name : {"tone.wav", "tone.ogg"}) {
    const Bytes whole = Fixture(name);
    std::vector<std::size_t> accepted;
    // Runs from 0 to one byte short of the full size, since the whole file is the one length that
    // must be accepted.
    for (std::size_t length = 0; length < whole.size(); ++length) {
      std::string error;
      // A refusal without a message counts as a failure too. Lengths are collected so that one
      // report lists them all, not one failure per cut.
      if (DecodeClip("x", std::span(whole).first(length), error) != nullptr || error.empty()) {
        accepted.push_back(length);
      }
    }
    EXPECT_THAT(accepted, testing::IsEmpty()) << name << " cut to these lengths was accepted";
  }
}

// A damaged byte in the samples may still decode; anywhere else it must give an error.
// Either way the result is well formed (and, under the sanitizers, nothing is misread).
TEST(DecodeClip, SurvivesADamagedByteAnywhere) {
  for (const char* name : {"tone.wav", "tone.ogg"}) {
    const Bytes whole = Fixture(name);
    std::vector<std::size_t> badResults;
    for (std::size_t at = 0; at < whole.size(); ++at) {
      Bytes damaged = whole;
      // Inverting all eight bits guarantees that the byte really changes, whatever it held.
      damaged[at] ^= 0xFF;
      std::string error;
      const auto clip = DecodeClip("x", damaged, error);
      // Refused input needs a reason. Accepted input needs an empty error, a usable channel count
      // and rate, only whole frames and no sample beyond full scale.
      const bool wellFormed = clip == nullptr
                                  ? !error.empty()
                                  : error.empty() && clip->channels >= 1 && clip->sampleRate > 0 &&
                                        clip->samples.size() % static_cast<std::size_t>(clip->channels) == 0 &&
                                        Peak(*clip) <= 1.0f;
      if (!wellFormed) badResults.push_back(at);
    }
    EXPECT_THAT(badResults, testing::IsEmpty()) << name << " damaged at these offsets";
  }
}

TEST(DecodeClip, RefusesClipsLongerThanTenMinutes) {
  const WavFormat slow{1, 1, 1000, 8};  // one byte a millisecond keeps the files small
  std::string error;
  // At 1000 bytes a second, 600 * 1000 bytes last exactly 600 seconds. The limit itself is
  // allowed, and the clip of 601 seconds below is refused.
  const auto longest = DecodeClip("x", MakeWav(slow, Bytes(600 * 1000, 0x80)), error);
  ASSERT_NE(longest, nullptr) << error;
  EXPECT_DOUBLE_EQ(longest->LengthSeconds(), 600.0);
  EXPECT_EQ(DecodeClip("x", MakeWav(slow, Bytes(601 * 1000, 0x80)), error), nullptr);
  EXPECT_THAT(error, HasSubstr("too long"));
}

}  // namespace
