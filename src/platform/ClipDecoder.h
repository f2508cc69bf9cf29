#pragma once
// Turns the bytes of a sound file into a clip. WAV (any PCM or float layout SDL
// reads) and Ogg Vorbis are understood; the format is told by the file's first bytes,
// not by its name, since names in an archive are only a convention.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Clip.h"

namespace platform {

// Longest clip accepted. The app's clips last seconds; anything near this is a broken
// or hostile file, refused before it can claim memory.
inline constexpr double kMaxClipSeconds = 600.0;

// Decodes `bytes` into a clip called `name`. The input is untrusted: a corrupt,
// truncated or implausible file returns nullptr and sets `error`, never crashes.
// A clip that would hold more than 10 minutes of 48 kHz stereo is refused as well, so a
// high rate or channel count cannot stretch the length limit into gigabytes.
ClipPtr DecodeClip(std::string name, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace platform
