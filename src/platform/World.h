#pragma once
// The world: the node tree with its slot table, the frame loop and the engine's services.
// One world is current at a time (World::Current()); handles resolve through it.
//
// Frame order: input events -> starts -> updates -> routines and delayed calls ->
// after-updates -> starts of what was enabled meanwhile -> layout -> draw -> end-of-frame
// removals, then scene loads and unloads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Math.h"
#include "platform/NodeHandle.h"
#include "platform/Routine.h"

namespace platform {

class Node;
class Component;
class EventSystem;
class SceneManager;
class Resources;
class Audio;
class TextMeasurer;
class ComponentRegistry;
class Camera;
class Renderer;

struct WorldConfig {
  std::string contentRoot;        // folder of the shipped content
  Vec2 screenSize{1080, 1920};    // pixels
  std::unique_ptr<Clock> clock;   // default: fixed 1/60 s steps
};

class World {
 public:
  explicit World(WorldConfig config);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // Nodes. A node without parent is a root of the scene that is being built (or of the
  // current default scene).
  Node* CreateNode(std::string name, Node* parent = nullptr);
  Node* Resolve(NodeHandle handle) const;
  std::uint32_t Id() const { return id_; }
  std::vector<Node*> Roots() const;             // every root in draw order, templates excluded
  std::vector<Node*> SceneRoots(int sceneId) const;
  std::size_t LiveNodeCount() const { return liveNodes_; }
  // Makes the root survive every change of scene (it then belongs to no scene).
  void KeepAcrossScenes(Node& node);
  static constexpr int kPersistentScene = -1;

  // The frame loop.
  void Frame();
  void RunFrames(int count);
  void RunSeconds(double seconds);  // frames until the frame clock has advanced this much
  double Time() const { return time_; }
  double DeltaTime() const { return deltaTime_; }
  long long FrameCount() const { return frameCount_; }

  // Screen.
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size);

  // Services.
  EventSystem& Events() { return *events_; }
  SceneManager& Scenes() { return *scenes_; }
  Resources& Res() { return *resources_; }
  Audio& GetAudio() { return *audio_; }
  TextMeasurer& Measurer() { return *measurer_; }
  void SetMeasurer(std::unique_ptr<TextMeasurer> measurer);
  ComponentRegistry& Registry() { return *registry_; }
  Camera& MainCamera() { return *camera_; }
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* GetRenderer() const { return renderer_; }
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // Runs `body`, catching and logging any error that escapes it (what: "Type.Hook").
  bool Guard(const std::string& what, const Node* where, const std::function<void()>& body);

  // A root whose subtree is an inert template: its components get no hooks until cloned.
  Node* CreateTemplateRoot(std::string name);
  // Every root of a scene, templates included.
  std::vector<Node*> AllRootsOfScene(int sceneId) const;
  // Destroys a node at once without running its hooks: only for nodes whose components were
  // never created (a design that failed to load).
  void DiscardNow(Node& node);

  // Batch creation: while a design is being built, created/enabled hooks wait until
  // EndBatch, so that every field is set before any hook runs.
  void BeginBatch();
  void EndBatch();

  // Component bookkeeping (called by Node and Component).
  void ComponentAttached(Component& component);
  void NodeActivityChanged(Node& node, bool wasActiveInTree);
  void QueueRemoval(Node& node);
  int StartRoutine(Component& owner, Routine routine);
  void StopRoutine(Component& owner, int id);
  void StopAllRoutines(Component& owner);
  int RunningRoutineCount(const Component& owner) const;
  // True while any routine or delayed call waits to run (the device loop then keeps ticking).
  bool HasScheduledWork() const;
  void InvokeLater(Component& owner, std::string method, float delay);
  // Frees every node queued for removal (repeats while hooks queue more).
  void FlushRemovals();
  // Components that want OnSizeChanged call this (usually in OnCreated).
  void WatchSizeChanges(Component& component);
  void MarkLayoutDirty() { layoutDirty_ = true; }
  int CurrentBuildScene() const { return buildScene_; }
  void SetBuildScene(int sceneId) { buildScene_ = sceneId; }

 private:
  friend class Node;
  struct Slot {
    Node* node = nullptr;
    std::uint32_t generation = 1;
  };
  struct TaskEntry;
  struct DelayedCall;

  NodeHandle AllocateSlot(Node* node);
  void FreeSlots(Node& node);
  template <class F>
  void GuardHook(Component& c, const char* hook, F&& body);
  void RunCreated(Component& c);
  void RunEnabled(Component& c);
  void RunDisabled(Component& c);
  void RunStarts();
  void RunUpdates(bool after);
  void RunRoutines();
  void RunDelayedCalls();
  void ResumeTask(TaskEntry& task);
  bool IsRunning(const TaskEntry& task) const;
  void EndTask(TaskEntry& task);
  void DestroyNode(Node& node);
  void DetachAndDestroy(Node& node);
  void NotifySizeChanges();
  std::vector<Component*> LiveComponents() const;

  std::uint32_t id_;
  std::unique_ptr<Clock> clock_;
  double time_ = 0;
  double deltaTime_ = 0;
  double startTime_ = -1;
  long long frameCount_ = 0;
  Vec2 screenSize_;
  bool quitRequested_ = false;
  bool layoutDirty_ = true;
  int buildScene_ = 0;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveNodes_ = 0;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> components_;  // every live, non-template component, in creation order
  std::vector<Node*> removalQueue_;
  int batchDepth_ = 0;
  std::vector<Component*> batchPending_;
  std::vector<Component*> startPending_;  // enabled, not yet started
  std::vector<std::unique_ptr<TaskEntry>> tasks_;
  int nextTaskId_ = 1;
  std::vector<TaskEntry*> runningStack_;  // routines executing right now, innermost last
  std::vector<DelayedCall> delayedCalls_;
  std::vector<std::pair<Component*, Vec2>> lastSizes_;

  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<TextMeasurer> measurer_;
  std::unique_ptr<Camera> camera_;
  Renderer* renderer_ = nullptr;
};

}  // namespace platform
