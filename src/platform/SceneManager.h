#pragma once
// Scenes are screen-design files (scenes/<name>.json under the content folder) loaded by name,
// alone (in place of every loaded scene) or on top. Loading and unloading are requests that
// complete at the end of the frame in which they were made, so the scene count of the same
// frame still shows the old state.
#include <string>
#include <vector>

namespace platform {

class World;

class SceneManager {
 public:
  SceneManager(World& world, std::string contentRoot);

  void Load(const std::string& name, bool additive);
  void Unload(const std::string& name);
  int Count() const { return static_cast<int>(scenes_.size()); }
  std::string NameAt(int index) const;  // "" when out of range
  bool IsLoaded(const std::string& name) const;
  int IdOf(const std::string& name) const;  // 0 when not loaded
  // Loads a scene at once (the app's first scene, tests). False (and a logged error) on failure.
  bool LoadNow(const std::string& name, bool additive);
  void ApplyPending();  // called by the world at the end of every frame

 private:
  struct Scene {
    int id;
    std::string name;
  };
  struct Request {
    enum class Kind { Load, LoadAdditive, Unload } kind;
    std::string name;
  };
  void UnloadNow(int id);

  World& world_;
  std::string root_;
  std::vector<Scene> scenes_;
  std::vector<Request> pending_;
  int nextId_ = 1;
};

}  // namespace platform
