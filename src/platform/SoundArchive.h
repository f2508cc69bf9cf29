#pragma once
// A zip of sound clips (WAV or Ogg Vorbis), read lazily: a clip is decoded the first
// time it is asked for and kept until the archive is unloaded.
//
// A clip's name is its entry's file name without folders and extension, so
// "sfx/correct.wav" is "correct". When two entries share a name the first in archive
// order wins and the later one is unreachable. Every file entry counts as a clip; one
// that does not decode fails when asked for, with the reason in LastError().
//
// Main thread only. Open() alone may run elsewhere (ArchiveLoader does), since it
// touches nothing shared.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Clip.h"

struct zip;  // libzip's archive handle (zip_t)

namespace platform {

class SoundArchive {
 public:
  // nullptr with `error` set (naming the path and libzip's reason) if the file cannot
  // be opened as a zip.
  static std::unique_ptr<SoundArchive> Open(const std::string& path, std::string& error);

  // Closes the zip. Clips already handed out stay playable: their samples are their own.
  ~SoundArchive();
  SoundArchive(const SoundArchive&) = delete;
  SoundArchive& operator=(const SoundArchive&) = delete;

  // The clip called `name`, or nullptr if there is none, it does not decode, or the
  // archive was unloaded. Asking again returns the same clip (or fails the same way).
  ClipPtr GetClip(const std::string& name);
  // Why the latest GetClip returned nullptr; empty after one that succeeded.
  const std::string& LastError() const { return lastError_; }
  // Clip names in archive order; empty once unloaded.
  std::vector<std::string> ClipNames() const;

  // Marks every clip handed out as unloaded (so players refuse them), forgets them and
  // closes the zip. The archive gives no clips afterwards.
  void Unload();
  bool IsLoaded() const { return archive_ != nullptr; }
  const std::string& Path() const { return path_; }

  // The clip name an entry gets: "sfx/correct.wav" -> "correct"; "" for a folder.
  static std::string ClipNameOf(const std::string& entryName);

 private:
  struct Entry {
    std::uint64_t index = 0;
    std::string entryName;
    ClipPtr clip;       // set once decoded
    std::string error;  // set once decoding failed
  };

  SoundArchive(zip* archive, std::string path);
  void IndexEntries();
  void Decode(const std::string& name, Entry& entry);
  bool ReadEntry(const Entry& entry, std::vector<std::uint8_t>& bytes, std::string& error);

  zip* archive_;
  std::string path_;
  std::vector<std::string> names_;  // archive order
  std::unordered_map<std::string, Entry> entries_;
  std::string lastError_;
};

}  // namespace platform
