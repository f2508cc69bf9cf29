/*
 * Opens a zip of sound clips, indexes its entries by clip name, and decodes an entry when its clip
 * is first requested. Open builds the object and fills the index, so GetClip only has to look a
 * name up and, the first time, pass it through Decode and ReadEntry. Each entry remembers either
 * its clip or its error, and later requests are answered from that. Unload drops the index and the
 * zip handle together.
 */
#include "platform/SoundArchive.h"

#include <zip.h>

#include "platform/ClipDecoder.h"

namespace platform {
namespace {

// No clip in this app comes near this; a bigger entry is a zip bomb or a mistake.
constexpr zip_uint64_t kMaxEntryBytes = 64u << 20;

// The reason is copied into a std::string before zip_error_fini, because the text belongs to the
// error object.
std::string ZipReason(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  return reason;
}

}  // namespace

std::unique_ptr<SoundArchive> SoundArchive::Open(const std::string& path, std::string& error) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) {
    error = "cannot open sound archive '" + path + "': " + ZipReason(code);
    return nullptr;
  }
  error.clear();
  // The constructor is private, so std::make_unique could not call it.
  auto result = std::unique_ptr<SoundArchive>(new SoundArchive(archive, path));
  result->IndexEntries();
  return result;
}

// Backslashes count as folder separators too, since some Windows tools write them.
std::string SoundArchive::ClipNameOf(const std::string& entryName) {
  const std::size_t slash = entryName.find_last_of("/\\");
  std::string base = slash == std::string::npos ? entryName : entryName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  // Only the last extension goes, so "a.b.wav" becomes "a.b". A leading dot is kept: ".wav" stays
  // ".wav" instead of turning into an empty name, which would be taken for a folder.
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base;
}

SoundArchive::SoundArchive(zip* archive, std::string path) : archive_(archive), path_(std::move(path)) {}

SoundArchive::~SoundArchive() {
  if (archive_ != nullptr) zip_discard(archive_);
}

void SoundArchive::IndexEntries() {
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* entryName = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (entryName == nullptr) continue;
    std::string name = ClipNameOf(entryName);
    if (name.empty()) continue;  // folders
    // try_emplace keeps an existing entry: the first of two with one name wins.
    if (entries_.try_emplace(name, Entry{static_cast<std::uint64_t>(i), entryName, {}, {}}).second) {
      // The map took its own copy of the name as key, so the string can be moved from here.
      names_.push_back(std::move(name));
    }
  }
}

ClipPtr SoundArchive::GetClip(const std::string& name) {
  if (archive_ == nullptr) {
    lastError_ = "sound archive '" + path_ + "' is unloaded";
    return nullptr;
  }
  const auto it = entries_.find(name);
  if (it == entries_.end()) {
    lastError_ = "no clip '" + name + "' in sound archive '" + path_ + "'";
    return nullptr;
  }
  Entry& entry = it->second;
  // Neither clip nor error means the entry has not been tried yet. A failed entry is not read
  // again.
  if (entry.clip == nullptr && entry.error.empty()) Decode(name, entry);
  lastError_ = entry.error;
  return entry.clip;
}

void SoundArchive::Decode(const std::string& name, Entry& entry) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (ReadEntry(entry, bytes, error)) entry.clip = DecodeClip(name, bytes, error);
  // The path prefix keeps this text non-empty even if the decoder gave no reason, and GetClip
  // relies on that to recognise a failure.
  if (entry.clip == nullptr) entry.error = path_ + ": " + entry.entryName + ": " + error;
}

// Expects `error` to be empty on entry, since the result is whether it still is at the end.
bool SoundArchive::ReadEntry(const Entry& entry, std::vector<std::uint8_t>& bytes, std::string& error) {
  zip_stat_t info;
  if (zip_stat_index(archive_, entry.index, 0, &info) != 0 || (info.valid & ZIP_STAT_SIZE) == 0) {
    error = zip_strerror(archive_);
    return false;
  }
  // Checked before the buffer is allocated. The limit is 64 * 1,048,576 = 67,108,864 bytes, and an
  // entry of exactly that size still passes.
  if (info.size > kMaxEntryBytes) {
    error = "entry is too large (" + std::to_string(info.size) + " bytes)";
    return false;
  }
  zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
  if (file == nullptr) {
    error = zip_strerror(archive_);
    return false;
  }
  bytes.resize(info.size);
  const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
  // Receives the one byte requested past the stated end; an intact entry delivers none.
  std::uint8_t extra = 0;
  if (read < 0) {
    error = zip_file_strerror(file);
  } else if (static_cast<zip_uint64_t>(read) != info.size) {
    error = "entry is shorter than its stated size";
  } else if (const zip_int64_t after = zip_fread(file, &extra, 1); after != 0) {
    // Reading on past the end is what makes libzip check the CRC.
    error = after < 0 ? zip_file_strerror(file) : "entry is longer than its stated size";
  }
  zip_fclose(file);
  return error.empty();
}

std::vector<std::string> SoundArchive::ClipNames() const {
  return names_;
}

void SoundArchive::Unload() {
  // The clips are reached through the entries, so they are marked before the map is cleared.
  for (auto& [name, entry] : entries_) {
    if (entry.clip != nullptr) entry.clip->loaded = false;
  }
  entries_.clear();
  names_.clear();
  if (archive_ != nullptr) zip_discard(archive_);
  // Keeps the destructor or a second Unload from discarding the handle again.
  archive_ = nullptr;
}

}  // namespace platform
