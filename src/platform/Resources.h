#pragma once
// Packaged resources of the shipped content folder: pictures (PNG files of a folder, by exact
// case-sensitive name), text and byte resources, the folder of raw files, and the sound
// archive loader. Pictures and texts are shared handles; releasing a picture frees its pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ArchiveLoader.h"
#include "platform/Clip.h"

namespace platform {

struct Picture {
  std::string name;  // file name without folder and extension
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes; empty once released
  bool released = false;
};
using PicturePtr = std::shared_ptr<Picture>;

// A text or byte resource (a question file, a word list file).
struct TextResource {
  std::string name;   // path under the content folder, without extension
  std::string bytes;  // the file's contents, unchanged
  const std::string& Text() const { return bytes; }
};
using TextResourcePtr = std::shared_ptr<TextResource>;

class Resources {
 public:
  explicit Resources(std::string contentRoot);
  const std::string& ContentRoot() const { return root_; }

  // Every PNG picture of `folder` (relative to the content folder), in file-name order.
  // A picture that cannot be decoded is logged and left out.
  std::vector<PicturePtr> LoadAllPictures(const std::string& folder);
  // One picture, "folder/name" without extension; cached while someone holds it.
  // nullptr and `error` when it is missing or cannot be decoded.
  PicturePtr LoadPicture(const std::string& path, std::string& error);
  void ReleasePicture(const PicturePtr& picture);

  // "lessons/one/mcq" finds lessons/one/mcq.txt (or .bytes, or the name as given).
  TextResourcePtr LoadText(const std::string& path);

  // A sound clip file, "audio/sfx/correct" (.wav or .ogg); nullptr and `error` on failure.
  ClipPtr LoadClip(const std::string& path, std::string& error);

  // The folder of raw files shipped with the app, and the platform's path separator.
  std::string RawFilesPath() const;
  static char PathSeparator() { return '/'; }

  ArchiveLoader& Archives() { return archives_; }

 private:
  std::string root_;
  std::vector<std::pair<std::string, std::weak_ptr<Picture>>> pictureCache_;
  ArchiveLoader archives_;
};

}  // namespace platform
