#pragma once
// Test support: a headless world over a scratch content folder, with the app's components
// registered, plus helpers that write designs, pictures and sound archives into that folder.
#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/World.h"

namespace testing_support {

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();

  platform::World& world() { return *world_; }
  const std::filesystem::path& content() const { return root_; }

  // Writes a file under the content folder (folders are made as needed).
  void WriteFile(const std::string& relative, const std::string& bytes);
  // Writes a w x h PNG of one colour.
  void WritePng(const std::string& relative, int w, int h, unsigned rgba = 0xFF0000FF);
  // Writes a zip of short WAV clips, one per name ("name.wav" entries).
  void WriteClipArchive(const std::string& relative, const std::vector<std::string>& clipNames);
  // A short WAV file's bytes (mono 8 kHz, `seconds` long).
  static std::string WavBytes(double seconds);

  // Writes the design as scenes/<name>.json and loads it alone or on top, at once.
  bool OpenScene(const std::string& name, const std::string& json, bool additive = false);
  platform::Node* Find(const std::string& path) { return platform::FindByPath(*world_, path); }
  // Presses and releases the pointer over the node's centre, a frame each.
  void Tap(const std::string& path, int pointer = -1);

  // Adds a component and lets `configure` set its fields before its hooks run.
  template <class T, class F>
  T* Add(platform::Node* node, F configure) {
    world_->BeginBatch();
    T* c = node->AddComponent<T>();
    configure(*c);
    world_->EndBatch();
    return c;
  }

  // Runs frames until `done` holds or `seconds` of real time pass (for work on other threads).
  template <class F>
  bool RunUntil(F done, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world_->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<std::string> ErrorLines() const;
  std::vector<std::string> SoundLog() const;  // "play Channel clip" / "stop Channel"

 private:
  std::filesystem::path root_;
  std::unique_ptr<platform::World> world_;
};

}  // namespace testing_support
