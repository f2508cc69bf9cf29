/*
 * Runs a platform world over a temporary folder and fills that folder with the files scenes refer
 * to. The folder is made before the world, whose configuration carries its path, and the app's
 * components are registered before a scene can be opened. Scenes go through a real file and a
 * load, taps go through pointer events with frames between them, and the log helpers turn what the
 * platform recorded into plain strings.
 */
#include "TestWorld.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zip.h>

#include <fstream>
#include <random>
#include <stdexcept>

#include "app/AppComponents.h"
#include "platform/Audio.h"
#include "platform/EventSystem.h"
#include "platform/SceneManager.h"

namespace testing_support {
namespace fs = std::filesystem;

TestWorld::TestWorld() {
  std::random_device rd;
  // Two random numbers in the name make a clash with another test process unlikely.
  root_ = fs::temp_directory_path() / ("wg-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(root_);
  // The log is static and outlives a world, so without this ErrorLines would also report errors
  // from earlier tests.
  platform::Log::Clear();
  platform::WorldConfig config;
  config.contentRoot = root_.string();
  world_ = std::make_unique<platform::World>(std::move(config));
  RegisterAppComponents(world_->Registry());
}

TestWorld::~TestWorld() {
  // The world goes first, so it is no longer using the folder when the files are removed. The
  // error code overload keeps a failed removal from throwing out of the destructor.
  world_.reset();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void TestWorld::WriteFile(const std::string& relative, const std::string& bytes) {
  fs::path p = root_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

void TestWorld::WritePng(const std::string& relative, int w, int h, unsigned rgba) {
  fs::path p = root_ / relative;
  fs::create_directories(p.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  // SDL_FillRect takes a raw pixel value, so the colour must be packed in the surface's format,
  // with red in the highest byte: 0xFF0000FF is opaque red.
  SDL_FillRect(s, nullptr, rgba);
  IMG_SavePNG(s, p.string().c_str());
  SDL_FreeSurface(s);
}

std::string TestWorld::WavBytes(double seconds) {
  const std::uint32_t rate = 8000;
  std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
  std::string out;
  // Appends the low n bytes of v, lowest first, as WAV requires on any host: le(8000, 4) gives 40
  // 1F 00 00 in hex.
  auto le = [&](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out += "RIFF";
  // The RIFF size counts what follows this field: 36 header bytes plus 2 per sample. For 0.25 s
  // that is 2000 samples and 4036.
  le(36 + samples * 2, 4);
  out += "WAVEfmt ";
  le(16, 4);
  le(1, 2);
  le(1, 2);
  le(rate, 4);
  le(rate * 2, 4);
  le(2, 2);
  le(16, 2);
  out += "data";
  le(samples * 2, 4);
  // A ramp from 0 to 11700 that repeats every 40 samples, which is 200 Hz at this rate and fits a
  // signed 16-bit sample.
  for (std::uint32_t i = 0; i < samples; ++i) le(static_cast<std::uint32_t>((i % 40) * 300), 2);
  return out;
}

void TestWorld::WriteClipArchive(const std::string& relative, const std::vector<std::string>& clipNames) {
  fs::path p = root_ / relative;
  fs::create_directories(p.parent_path());
  int err = 0;
  zip_t* z = zip_open(p.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("cannot write a zip");
  std::vector<std::string> keep;
  // The zip sources point into these strings and libzip reads them only in zip_close. The strings
  // must therefore outlive the loop, and reserving keeps the vector from moving them.
  keep.reserve(clipNames.size());
  for (auto& name : clipNames) {
    keep.push_back(WavBytes(0.25));
    zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
    zip_file_add(z, (name + ".wav").c_str(), src, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
}

bool TestWorld::OpenScene(const std::string& name, const std::string& json, bool additive) {
  WriteFile("scenes/" + name + ".json", json);
  return world_->Scenes().LoadNow(name, additive);
}

void TestWorld::Tap(const std::string& path, int pointer) {
  platform::Node* n = Find(path);
  if (!n) throw std::runtime_error("no node at " + path);
  // The centre is taken once, so press and release hit the same point even if the frame between
  // them moves the node.
  platform::Vec2 c = n->ScreenCenter();
  world_->Events().PointerDown(pointer, c);
  world_->Frame();
  world_->Events().PointerUp(pointer, c);
  world_->Frame();
}

std::vector<std::string> TestWorld::ErrorLines() const {
  std::vector<std::string> out;
  for (auto& l : platform::Log::Lines())
    if (l.level == platform::LogLevel::Error) out.push_back(l.text);
  return out;
}

std::vector<std::string> TestWorld::SoundLog() const {
  std::vector<std::string> out;
  // Recording() can be null, and the log is then empty.
  if (auto* rec = world_->GetAudio().Recording())
    for (auto& e : rec->Events())
      out.push_back(e.kind == platform::SoundEvent::Kind::Play ? "play " + e.channel + " " + e.clip : "stop " + e.channel);
  return out;
}

}  // namespace testing_support
