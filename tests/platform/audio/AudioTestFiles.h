#pragma once
// Test inputs: committed fixtures, WAV files built byte by byte, and zips written into
// a scratch folder.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace audiotest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes Fixture(const std::string& name) {
  return ReadFile(std::string(AUDIO_FIXTURE_DIR) + "/" + name);
}

inline Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

struct WavFormat {
  std::uint16_t tag = 1;  // 1 integer PCM, 3 float
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
};

inline void PutLe(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void PutTag(Bytes& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// A plain RIFF/WAVE file: a 16-byte format chunk, then `data` as the data chunk.
inline Bytes MakeWav(const WavFormat& format, const Bytes& data) {
  const std::uint32_t blockAlign = format.channels * format.bits / 8u;
  Bytes out;
  PutTag(out, "RIFF");
  PutLe(out, static_cast<std::uint32_t>(36 + data.size()), 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, format.tag, 2);
  PutLe(out, format.channels, 2);
  PutLe(out, format.rate, 4);
  PutLe(out, format.rate * blockAlign, 4);
  PutLe(out, blockAlign, 2);
  PutLe(out, format.bits, 2);
  PutTag(out, "data");
  PutLe(out, static_cast<std::uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline Bytes FloatBytes(std::initializer_list<float> values) {
  Bytes out;
  for (float value : values) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    PutLe(out, raw, 4);
  }
  return out;
}

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "audio-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (root / name).string(); }

 private:
  std::filesystem::path root;
};

// Writes a zip holding `entries` in order, stored uncompressed so tests can find and
// damage an entry's bytes in the file. A name ending in '/' makes a folder entry.
inline void WriteZip(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) throw std::runtime_error("cannot create " + path);
  for (const auto& [name, bytes] : entries) {
    zip_int64_t index = -1;
    if (name.ends_with('/')) {
      index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      index = source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) zip_source_free(source);
      if (index >= 0) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (index < 0) {
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name + " to " + path);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace audiotest
