#include "platform/ClipDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr int kMaxChannels = 8;
constexpr long kMinRate = 1000;
constexpr long kMaxRate = 384000;
// Ten minutes of 48 kHz stereo, so a high rate or many channels cannot stretch the
// length limit into gigabytes.
constexpr std::uint64_t kMaxSamples = static_cast<std::uint64_t>(kMaxClipSeconds) * 48000 * 2;
// SDL reads memory through an int-sized window; nothing this app plays comes close.
constexpr std::size_t kMaxFileBytes = 256u << 20;

using Bytes = std::span<const std::uint8_t>;

bool HasTag(Bytes bytes, std::size_t offset, const char* tag) {
  const std::size_t length = std::strlen(tag);
  return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, tag, length) == 0;
}

std::uint32_t ReadLe32(Bytes bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// Decoders may overshoot full scale slightly, and a float WAV may hold anything.
float Tame(float sample) {
  return std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

// Empty when a clip of this shape is acceptable, otherwise the reason it is not.
std::string CheckShape(long rate, int channels, std::uint64_t frames) {
  if (channels < 1 || channels > kMaxChannels) return "unsupported channel count " + std::to_string(channels);
  if (rate < kMinRate || rate > kMaxRate) return "unsupported sample rate " + std::to_string(rate);
  const double seconds = static_cast<double>(frames) / static_cast<double>(rate);
  if (seconds > kMaxClipSeconds || frames * static_cast<std::uint64_t>(channels) > kMaxSamples) {
    return "clip is too long (" + std::to_string(static_cast<long long>(seconds)) + " s of " +
           std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz)";
  }
  return {};
}

ClipPtr MakeClip(std::string name, long rate, int channels) {
  auto clip = std::make_shared<Clip>();
  clip->name = std::move(name);
  clip->sampleRate = static_cast<int>(rate);
  clip->channels = channels;
  return clip;
}

// --- WAV -------------------------------------------------------------------------

// SDL quietly plays a WAV whose data chunk was cut short up to the cut; a clip that
// lost its tail should be refused instead. Walks the chunks up to "data".
bool WavDataComplete(Bytes bytes) {
  std::size_t offset = 12;
  while (bytes.size() - offset >= 8) {
    const std::uint64_t size = ReadLe32(bytes, offset + 4);
    if (size > bytes.size() - offset - 8) return false;
    if (HasTag(bytes, offset, "data")) return true;
    offset += 8 + size + (size & 1);  // chunks are padded to even length
    if (offset > bytes.size()) return false;
  }
  return false;
}

// One sample in any of the layouts SDL hands back, scaled to [-1, 1].
float WavSample(const std::uint8_t* at, SDL_AudioFormat format) {
  const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  std::uint32_t raw = 0;
  for (int i = 0; i < bytes; ++i) {
    const int shift = SDL_AUDIO_ISBIGENDIAN(format) ? 8 * (bytes - 1 - i) : 8 * i;
    raw |= static_cast<std::uint32_t>(at[i]) << shift;
  }
  if (SDL_AUDIO_ISFLOAT(format)) {
    float value = 0.0f;
    std::memcpy(&value, &raw, sizeof value);
    return Tame(value);
  }
  const double half = std::ldexp(1.0, 8 * bytes - 1);
  if (!SDL_AUDIO_ISSIGNED(format)) return static_cast<float>((raw - half) / half);
  const double value = raw >= half ? static_cast<double>(raw) - 2.0 * half : static_cast<double>(raw);
  return static_cast<float>(value / half);
}

ClipPtr DecodeWav(std::string name, Bytes bytes, std::string& error) {
  if (!WavDataComplete(bytes)) {
    error = "WAV data is incomplete (file truncated?)";
    return nullptr;
  }
  SDL_AudioSpec layout{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr || SDL_LoadWAV_RW(source, 1, &layout, &buffer, &length) == nullptr) {
    error = std::string("bad WAV file: ") + SDL_GetError();
    return nullptr;
  }
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owner(buffer, &SDL_FreeWAV);
  const int sampleBytes = SDL_AUDIO_BITSIZE(layout.format) / 8;
  const int frameBytes = sampleBytes * layout.channels;
  const std::uint64_t frames = frameBytes > 0 ? length / static_cast<std::uint64_t>(frameBytes) : 0;
  error = CheckShape(layout.freq, layout.channels, frames);
  if (!error.empty()) return nullptr;

  auto clip = MakeClip(std::move(name), layout.freq, layout.channels);
  const std::size_t count = static_cast<std::size_t>(frames) * layout.channels;
  clip->samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) clip->samples[i] = WavSample(buffer + i * sampleBytes, layout.format);
  return clip;
}

// --- Ogg Vorbis ------------------------------------------------------------------

// vorbisfile decodes a file cut short up to its last whole page without complaint.
// Walking the pages refuses such a file: it must end on a whole page marked last.
bool OggPagesComplete(Bytes bytes) {
  std::size_t offset = 0;
  bool endOfStream = false;
  while (offset < bytes.size()) {
    const std::size_t left = bytes.size() - offset;
    if (left < 27 || !HasTag(bytes, offset, "OggS")) return false;
    const std::size_t segments = bytes[offset + 26];
    if (left < 27 + segments) return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[offset + 27 + i];
    if (left < 27 + segments + body) return false;
    endOfStream = (bytes[offset + 5] & 0x04) != 0;
    offset += 27 + segments + body;
  }
  return endOfStream;
}

struct MemorySource {
  Bytes bytes;
  std::size_t position = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* opaque) {
  auto& source = *static_cast<MemorySource*>(opaque);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (source.bytes.size() - source.position) / size);
  std::memcpy(out, source.bytes.data() + source.position, items * size);
  source.position += items * size;
  return items;
}

int SeekMemory(void* opaque, ogg_int64_t offset, int whence) {
  auto& source = *static_cast<MemorySource*>(opaque);
  const auto size = static_cast<ogg_int64_t>(source.bytes.size());
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(source.position) : size;
  if (offset < -base || offset > size - base) return -1;
  source.position = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellMemory(void* opaque) {
  return static_cast<long>(static_cast<MemorySource*>(opaque)->position);
}

std::string VorbisReason(long code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not Vorbis audio";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_HOLE: return "damaged Ogg page";
    case OV_EBADLINK: return "damaged Ogg stream link";
    default: return "damaged Ogg Vorbis data (code " + std::to_string(code) + ")";
  }
}

// Every link of a chained file must share one format: a clip has one rate and layout.
std::string CheckLinks(OggVorbis_File& file, const vorbis_info& first) {
  for (long link = 1; link < ov_streams(&file); ++link) {
    const vorbis_info* info = ov_info(&file, static_cast<int>(link));
    if (info == nullptr || info->rate != first.rate || info->channels != first.channels) {
      return "Ogg links differ in format";
    }
  }
  return {};
}

std::string ReadVorbis(OggVorbis_File& file, Clip& clip) {
  const auto channels = static_cast<std::size_t>(clip.channels);
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long frames = ov_read_float(&file, &pcm, 4096, &link);
    if (frames == 0) return {};
    if (frames < 0) return VorbisReason(frames);
    // The declared length was checked, but the pages may lie about it.
    if (clip.samples.size() + static_cast<std::size_t>(frames) * channels > kMaxSamples) return "clip is too long";
    for (long f = 0; f < frames; ++f) {
      for (std::size_t c = 0; c < channels; ++c) clip.samples.push_back(Tame(pcm[c][f]));
    }
  }
}

ClipPtr DecodeOgg(std::string name, Bytes bytes, std::string& error) {
  if (!OggPagesComplete(bytes)) {
    error = "Ogg data is incomplete or has stray bytes (file truncated?)";
    return nullptr;
  }
  MemorySource source{bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (const int code = ov_open_callbacks(&source, &file, nullptr, 0, callbacks); code < 0) {
    error = "bad Ogg Vorbis file: " + VorbisReason(code);
    return nullptr;  // a failed open has already released what it took
  }
  const std::unique_ptr<OggVorbis_File, decltype(&ov_clear)> owner(&file, &ov_clear);
  const vorbis_info* info = ov_info(&file, 0);
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  if (info == nullptr || frames < 0) {
    error = "bad Ogg Vorbis file: no length";
    return nullptr;
  }
  error = CheckShape(info->rate, info->channels, static_cast<std::uint64_t>(frames));
  if (error.empty()) error = CheckLinks(file, *info);
  if (!error.empty()) return nullptr;

  auto clip = MakeClip(std::move(name), info->rate, info->channels);
  clip->samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info->channels));
  error = ReadVorbis(file, *clip);
  return error.empty() ? clip : nullptr;
}

}  // namespace

ClipPtr DecodeClip(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
  error.clear();
  if (bytes.size() > kMaxFileBytes) {
    error = "sound file is too large (" + std::to_string(bytes.size()) + " bytes)";
    return nullptr;
  }
  if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) return DecodeWav(std::move(name), bytes, error);
  if (HasTag(bytes, 0, "OggS")) return DecodeOgg(std::move(name), bytes, error);
  error = "not a WAV or Ogg Vorbis file";
  return nullptr;
}

}  // namespace platform
