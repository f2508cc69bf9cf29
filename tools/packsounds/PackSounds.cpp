// pack-sounds OUT.zip FILE...
//
// Packs sound clips into an archive for platform::SoundArchive. Each file is stored at
// the top of the archive under its own file name, once it has been decoded the way the
// app will decode it. If any file fails, nothing is written.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/ClipDecoder.h"
#include "platform/SoundArchive.h"

namespace {

struct Input {
  std::string path;
  std::string entryName;
  std::vector<std::uint8_t> bytes;
};

// One fixed stamp (2000-01-01 00:00, MS-DOS format) for every entry, so the same
// clips always pack into the same bytes.
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint16_t kDosDate = (20 << 9) | (1 << 5) | 1;

bool ReadInput(const std::string& path, Input& input, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read file";
    return false;
  }
  input.path = path;
  input.entryName = std::filesystem::path(path).filename().string();
  input.bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// Reads and checks every file; clip names must be unique, because the archive would
// silently hide the later of two files with the same name.
bool LoadInputs(const std::vector<std::string>& paths, std::vector<Input>& inputs, std::string& error) {
  std::map<std::string, std::string> owners;  // clip name -> file
  for (const std::string& path : paths) {
    Input input;
    if (!ReadInput(path, input, error)) {
      error = path + ": " + error;
      return false;
    }
    const std::string name = platform::SoundArchive::ClipNameOf(input.entryName);
    if (const auto [owner, added] = owners.emplace(name, path); !added) {
      error = path + ": clip name '" + name + "' is already taken by " + owner->second;
      return false;
    }
    if (platform::DecodeClip(name, input.bytes, error) == nullptr) {
      error = path + ": does not decode: " + error;
      return false;
    }
    inputs.push_back(std::move(input));
  }
  return true;
}

bool AddEntry(zip_t* archive, const Input& input) {
  zip_source_t* source = zip_source_buffer(archive, input.bytes.data(), input.bytes.size(), 0);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_file_add(archive, input.entryName.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  return zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), kDosTime, kDosDate, 0) == 0;
}

// libzip writes to a temporary file and renames it on close, so a failure leaves any
// earlier OUT.zip as it was.
bool WriteArchive(const std::string& path, const std::vector<Input>& inputs, std::string& error) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    error = path + ": cannot create: " + zip_error_strerror(&reason);
    zip_error_fini(&reason);
    return false;
  }
  for (const Input& input : inputs) {
    if (!AddEntry(archive, input)) {
      error = input.path + ": cannot add: " + zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    error = path + ": cannot write: " + zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pack-sounds OUT.zip FILE...\n"
                 "Stores each WAV or Ogg Vorbis FILE in OUT.zip under its file name, after\n"
                 "checking that it decodes. Writes nothing if any file fails.\n";
    return 2;
  }
  const std::string out = argv[1];
  const std::vector<std::string> paths(argv + 2, argv + argc);
  std::vector<Input> inputs;
  std::string error;
  if (!LoadInputs(paths, inputs, error) || !WriteArchive(out, inputs, error)) {
    std::cerr << "pack-sounds: " << error << "\n";
    return 1;
  }
  std::cout << "pack-sounds: packed " << inputs.size() << " clips into " << out << "\n";
  return 0;
}
