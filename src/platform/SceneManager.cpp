/*
 * Keeps the list of loaded scenes and carries out queued requests in the order they were made.
 * Load and Unload only queue; ApplyPending later runs the queue through LoadNow and UnloadNow. A
 * scene's id ties its list entry to its root nodes in the world.
 */
#include "platform/SceneManager.h"

#include <algorithm>

#include "platform/DesignLoader.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/World.h"

namespace platform {

SceneManager::SceneManager(World& world, std::string contentRoot) : world_(world), root_(std::move(contentRoot)) {}

void SceneManager::Load(const std::string& name, bool additive) {
  pending_.push_back({additive ? Request::Kind::LoadAdditive : Request::Kind::Load, name});
}

void SceneManager::Unload(const std::string& name) { pending_.push_back({Request::Kind::Unload, name}); }

std::string SceneManager::NameAt(int index) const {
  if (index < 0 || index >= Count()) return "";
  return scenes_[static_cast<std::size_t>(index)].name;
}

bool SceneManager::IsLoaded(const std::string& name) const { return IdOf(name) != 0; }

int SceneManager::IdOf(const std::string& name) const {
  // With the same name loaded twice, the earliest entry wins, so an unload by name takes the
  // oldest copy first.
  for (auto& s : scenes_)
    if (s.name == name) return s.id;
  return 0;
}

void SceneManager::UnloadNow(int id) {
  for (Node* root : world_.AllRootsOfScene(id)) root->Remove();
  world_.FlushRemovals();
  std::erase_if(scenes_, [&](const Scene& s) { return s.id == id; });
}

bool SceneManager::LoadNow(const std::string& name, bool additive) {
  std::string path = root_ + "/scenes/" + name + ".json";
  if (!additive) {
    // Iterates over a copy because UnloadNow erases from scenes_, which would invalidate the
    // loop's iterators.
    auto loaded = scenes_;
    for (auto& s : loaded) UnloadNow(s.id);
  }
  // Ids start at 1 and aren't reused, which leaves 0 free to mean "not loaded".
  int id = nextId_++;
  int previous = world_.CurrentBuildScene();
  world_.SetBuildScene(id);
  scenes_.push_back({id, name});
  DesignResult r = LoadDesignFile(world_, path);
  world_.SetBuildScene(previous);
  if (!r.ok) {
    scenes_.pop_back();
    Log::Error("Cannot load scene " + name + ": " + r.error);
    return false;
  }
  return true;
}

void SceneManager::ApplyPending() {
  // Takes the queue out first, so a request made while these run waits for the next call.
  auto requests = std::move(pending_);
  pending_.clear();
  for (auto& r : requests) {
    if (r.kind == Request::Kind::Unload) {
      int id = IdOf(r.name);
      if (id == 0) Log::Error("Cannot unload scene " + r.name + ": it is not loaded");
      else UnloadNow(id);
    } else {
      LoadNow(r.name, r.kind == Request::Kind::LoadAdditive);
    }
  }
}

}  // namespace platform
