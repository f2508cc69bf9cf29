/*
 * Loads pictures, texts and sound clips from files under one content root, adding the extension to
 * the path the caller gives. Pictures are decoded through SDL_image into tightly packed RGBA
 * bytes. Single pictures go through a cache of weak references, so callers share one copy while
 * somebody holds it; folder loads bypass that cache.
 */
#include "platform/Resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ClipDecoder.h"
#include "platform/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

PicturePtr DecodePicture(const fs::path& file, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = "cannot read picture " + file.string() + ": " + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = "cannot convert picture " + file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  auto pic = std::make_shared<Picture>();
  pic->name = file.stem().string();
  pic->width = rgba->w;
  pic->height = rgba->h;
  pic->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Copied row by row because a surface's pitch can be larger than width * 4, while the target has
  // no padding between rows.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pic->rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return pic;
}
}  // namespace

Resources::Resources(std::string contentRoot) : root_(std::move(contentRoot)) {}

std::vector<PicturePtr> Resources::LoadAllPictures(const std::string& folder) {
  std::vector<PicturePtr> out;
  fs::path dir = fs::path(root_) / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Log::Error("No picture folder " + folder);
    return out;
  }
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
  // Directory iteration has no defined order, so sorting is what makes the result repeatable.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::string error;
    if (auto pic = DecodePicture(f, error)) out.push_back(pic);
    else Log::Error(error);
  }
  return out;
}

PicturePtr Resources::LoadPicture(const std::string& path, std::string& error) {
  for (auto& [p, weak] : pictureCache_)
    if (p == path)
      if (auto pic = weak.lock(); pic && !pic->released) return pic;
  fs::path file = fs::path(root_) / (path + ".png");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "no picture '" + path + "'";
    return nullptr;
  }
  auto pic = DecodePicture(file, error);
  if (pic) pictureCache_.push_back({path, pic});
  // Entries whose pictures are gone are dropped here, after a decode, so the list doesn't grow
  // with every path ever loaded.
  std::erase_if(pictureCache_, [](auto& e) { return e.second.expired(); });
  return pic;
}

void Resources::ReleasePicture(const PicturePtr& picture) {
  if (!picture) return;
  // Affects every holder of this picture, since they share the object. The name, width and height
  // stay readable.
  picture->rgba.clear();
  picture->rgba.shrink_to_fit();
  picture->released = true;
}

TextResourcePtr Resources::LoadText(const std::string& path) {
  // The order decides which file wins: with both mcq.txt and mcq.bytes present, the .txt is
  // returned. The empty extension tries the path exactly as given.
  for (const char* ext : {".txt", ".bytes", ""}) {
    fs::path file = fs::path(root_) / (path + ext);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    auto res = std::make_shared<TextResource>();
    res->name = path;
    if (!ReadFile(file, res->bytes)) return nullptr;
    return res;
  }
  return nullptr;
}

ClipPtr Resources::LoadClip(const std::string& path, std::string& error) {
  for (const char* ext : {".wav", ".ogg"}) {
    fs::path file = fs::path(root_) / (path + ext);
    std::string bytes;
    // Only a file that can't be opened leads on to the next extension. Once a .wav is read, its
    // decoding result is final, and a failure there doesn't try the .ogg.
    if (!ReadFile(file, bytes)) continue;
    auto clip = DecodeClip(file.stem().string(),
                           std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
    if (!clip) error = "cannot read clip " + path + ": " + error;
    return clip;
  }
  error = "no clip '" + path + "'";
  return nullptr;
}

std::string Resources::RawFilesPath() const { return root_ + PathSeparator() + "raw"; }

}  // namespace platform
