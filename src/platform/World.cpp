/*
 * Owns the node tree and drives everything that happens to it: component hooks, routines, delayed
 * calls, removal and the frame. Nodes are reached through handles that stop resolving once the
 * node is destroyed. Frame runs the steps in a fixed order, and removals queued during it take
 * effect near its end, so hooks can run over the tree without nodes vanishing under them. Lists
 * that hooks may change are copied or moved out before they are walked. Exceptions from hooks are
 * logged and do not stop the frame.
 */
#include "platform/World.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <stdexcept>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/TextMeasurer.h"

namespace platform {
namespace {
World* g_current = nullptr;
std::uint32_t g_nextWorldId = 1;
}

// Each entry has its own allocation, so references to it hold while tasks_ grows. An entry whose
// task is null has ended and waits for RunRoutines to sweep it.
struct World::TaskEntry {
  int id = 0;
  Component* owner = nullptr;
  NodeHandle ownerNode;
  std::unique_ptr<RoutineTask> task;
  bool stopRequested = false;  // stopped from inside its own resumption
};

// `owner` is a bare pointer and may be used only after ownerNode has resolved.
struct World::DelayedCall {
  Component* owner = nullptr;
  NodeHandle ownerNode;
  std::string method;
  double at = 0;
};

Node* NodeHandle::Get() const {
  if (slot == 0 || !g_current) return nullptr;
  return g_current->Resolve(*this);
}

World::World(WorldConfig config)
    : id_(g_nextWorldId++),
      clock_(config.clock ? std::move(config.clock) : std::make_unique<FixedStepClock>()),
      screenSize_(config.screenSize) {
  // Handles resolve through the current world: two at once would mix them up.
  if (g_current) throw std::logic_error("only one world may exist at a time");
  g_current = this;
  slots_.push_back({});  // slot 0 is never used
  registry_ = std::make_unique<ComponentRegistry>();
  RegisterEngineComponents(*registry_);
  events_ = std::make_unique<EventSystem>(*this);
  resources_ = std::make_unique<Resources>(config.contentRoot);
  audio_ = std::make_unique<Audio>(*this);
  measurer_ = std::make_unique<FixedWidthMeasurer>();
  camera_ = std::make_unique<Camera>();
  scenes_ = std::make_unique<SceneManager>(*this, config.contentRoot);
}

World::~World() {
  // Everything goes, with its disabled and removed hooks, so that single instances let go.
  for (Node* root : Roots()) root->Remove();
  // Roots() leaves templates out, so they are queued here; a node already queued is ignored.
  for (auto& r : roots_) QueueRemoval(*r);
  FlushRemovals();
  tasks_.clear();
  scenes_.reset();
  // Cleared after the removals, because hooks running there may still resolve handles.
  g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "no current world");
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

void World::SetMeasurer(std::unique_ptr<TextMeasurer> measurer) { measurer_ = std::move(measurer); }

void World::SetScreenSize(Vec2 size) {
  if (size == screenSize_) return;
  screenSize_ = size;
  layoutDirty_ = true;
}

// ---- Nodes and slots ----

NodeHandle World::AllocateSlot(Node* node) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    // A freed slot is reused with the generation it was given when its last node was destroyed.
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].node = node;
  ++liveNodes_;
  return {index, slots_[index].generation, id_};
}

// A handle to slot 5, generation 3, gives nullptr once that node is destroyed, because the slot
// moves on to generation 4. A new node in slot 5 does not revive it.
Node* World::Resolve(NodeHandle handle) const {
  if (handle.slot == 0 || handle.world != id_ || handle.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[handle.slot];
  return s.generation == handle.generation ? s.node : nullptr;
}

// The parent's child list, or roots_ for a root, owns the node; the returned pointer does not. A
// child takes over its parent's scene and template flag.
Node* World::CreateNode(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node* raw = node.get();
  raw->handle_ = AllocateSlot(raw);
  raw->parent_ = parent;
  if (parent) {
    raw->sceneId_ = parent->sceneId_;
    raw->isTemplate_ = parent->isTemplate_;
    parent->children_.push_back(std::move(node));
  } else {
    raw->sceneId_ = buildScene_;
    roots_.push_back(std::move(node));
  }
  layoutDirty_ = true;
  return raw;
}

Node* World::CreateTemplateRoot(std::string name) {
  Node* n = CreateNode(std::move(name), nullptr);
  // Set before any child is added, so that children inherit it.
  n->isTemplate_ = true;
  return n;
}

std::vector<Node*> World::AllRootsOfScene(int sceneId) const {
  std::vector<Node*> out;
  for (auto& r : roots_)
    if (r->sceneId_ == sceneId) out.push_back(r.get());
  return out;
}

// Destroys at once instead of waiting for FlushRemovals, so the caller must not use the node
// afterwards.
void World::DiscardNow(Node& node) { DetachAndDestroy(node); }

std::vector<Node*> World::Roots() const {
  std::vector<Node*> out;
  for (auto& r : roots_)
    if (!r->isTemplate_) out.push_back(r.get());
  return out;
}

std::vector<Node*> World::SceneRoots(int sceneId) const {
  std::vector<Node*> out;
  for (auto& r : roots_)
    if (r->sceneId_ == sceneId && !r->isTemplate_) out.push_back(r.get());
  return out;
}

void World::KeepAcrossScenes(Node& node) {
  // The whole tree moves, not just this node, since a child lives and dies with its root.
  Node* root = &node;
  while (root->parent_) root = root->parent_;
  root->SetSceneRecursive(kPersistentScene);
}

// ---- Hooks ----

namespace {
void LogEscaped(const std::string& what, const Node* where, const std::string& why) {
  Log::Error("Error in " + what + (where ? " on " + PathOf(*where) : "") + ": " + why);
}

std::string HookName(const Component& c, const char* hook) {
  const ComponentType* t = c.Type();
  return (t ? t->name : std::string("Component")) + "." + hook;
}
}  // namespace

// Returns false when the body threw, which lets a caller give up on the work that failed.
bool World::Guard(const std::string& what, const Node* where, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    LogEscaped(what, where, e.what());
  } catch (...) {
    LogEscaped(what, where, "unknown error");
  }
  return false;
}

// Hooks run for every component every frame: their name is only worked out when one fails.
template <class F>
void World::GuardHook(Component& c, const char* hook, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    LogEscaped(HookName(c, hook), &c.GetNode(), e.what());
  } catch (...) {
    LogEscaped(HookName(c, hook), &c.GetNode(), "unknown error");
  }
}

void World::RunCreated(Component& c) {
  if (c.created_) return;
  // Set before the hook, so that a nested call does not run it twice.
  c.created_ = true;
  GuardHook(c, "OnCreated", [&] { c.OnCreated(); });
  // Checked after OnCreated, which may have switched the node off or queued its removal.
  if (!c.GetNode().removalQueued_ && c.GetNode().ActiveInTree()) RunEnabled(c);
}

void World::RunEnabled(Component& c) {
  if (c.enabled_ || !c.created_) return;
  c.enabled_ = true;
  // A component enabled, disabled and enabled again before its start is listed twice; RunStarts
  // skips the second through started_.
  if (!c.started_) startPending_.push_back(&c);
  GuardHook(c, "OnEnabled", [&] { c.OnEnabled(); });
}

void World::RunDisabled(Component& c) {
  if (!c.enabled_) return;
  c.enabled_ = false;
  // Routines end before OnDisabled runs, and they do not resume when the component is enabled
  // again.
  StopAllRoutines(c);
  GuardHook(c, "OnDisabled", [&] { c.OnDisabled(); });
}

// Between BeginBatch and the matching EndBatch, attached components wait for their OnCreated, so a
// tree can be built completely first. Batches nest, and the outermost end runs the hooks.
void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  if (--batchDepth_ > 0) return;
  // Moved out first because hooks may open a batch of their own and fill the list anew.
  auto pending = std::move(batchPending_);
  batchPending_.clear();
  for (Component* c : pending) RunCreated(*c);
}

void World::ComponentAttached(Component& c) {
  if (c.GetNode().isTemplate_) return;  // templates are inert until cloned
  components_.push_back(&c);
  if (batchDepth_ > 0) {
    batchPending_.push_back(&c);
    return;
  }
  RunCreated(c);
}

void World::NodeActivityChanged(Node& node, bool wasActiveInTree) {
  if (node.isTemplate_) return;
  // Walk a copy of the subtree: hooks may change the tree.
  std::vector<Node*> subtree{&node};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (auto& ch : subtree[i]->children_)
      if (ch->activeSelf_) subtree.push_back(ch.get());
  // Call this only when the node's activity in the tree has really flipped, as the new state is
  // taken to be the opposite of the old. Children switched off themselves are left out above,
  // since nothing changes for them.
  bool nowActive = !wasActiveInTree;
  std::vector<Component*> comps;
  for (Node* n : subtree)
    for (auto& c : n->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // Asked again for each component, because an earlier hook may have switched part of the tree
    // off.
    if (nowActive && !c->GetNode().removalQueued_ && c->GetNode().ActiveInTree()) RunEnabled(*c);
    if (!nowActive) RunDisabled(*c);
  }
}

std::vector<Component*> World::LiveComponents() const { return components_; }

void World::RunStarts() {
  // Only components enabled since the last pass can need a start.
  auto snapshot = std::move(startPending_);
  // Components enabled by an OnStarted hook collect here for the next pass.
  startPending_.clear();
  for (Component* c : snapshot) {
    // A component that is disabled by now is dropped; RunEnabled lists it again when it is next
    // enabled.
    if (c->started_ || !c->enabled_ || c->GetNode().removalQueued_) continue;
    c->started_ = true;
    GuardHook(*c, "OnStarted", [&] { c->OnStarted(); });
  }
}

void World::RunUpdates(bool after) {
  // Components attached during this pass are not in the copy and get their first update in a later
  // one.
  auto snapshot = components_;
  for (Component* c : snapshot) {
    if (!c->started_ || !c->enabled_ || c->GetNode().removalQueued_) continue;
    if (after)
      GuardHook(*c, "AfterUpdate", [&] { c->AfterUpdate(); });
    else
      GuardHook(*c, "Update", [&] { c->Update(); });
  }
}

// ---- Routines ----

int World::StartRoutine(Component& owner, Routine routine) {
  // A result of 0 means there is nothing left to stop: the routine was empty, was refused, or
  // finished within its first step.
  if (!routine.Valid()) return 0;
  if (owner.GetNode().removalQueued_ || !owner.GetNode().ActiveInTree()) {
    Log::Error("Cannot start a routine on inactive " + PathOf(owner.GetNode()));
    return 0;
  }
  auto entry = std::make_unique<TaskEntry>();
  entry->id = nextTaskId_++;
  entry->owner = &owner;
  entry->ownerNode = owner.GetNode().Handle();
  entry->task = std::make_unique<RoutineTask>(std::move(routine));
  auto h = entry->task->Root().GetHandle();
  h.promise().task = entry->task.get();
  entry->task->leaf = h;
  TaskEntry& ref = *entry;
  tasks_.push_back(std::move(entry));
  // The first step runs right here, inside the caller, up to the routine's first wait.
  ResumeTask(ref);
  if (!ref.task || ref.task->finished) {
    EndTask(ref);
    return 0;
  }
  return ref.id;
}

void World::ResumeTask(TaskEntry& t) {
  // Cleared before resuming, so that the wait found afterwards is one set during this step.
  t.task->wait = {};
  runningStack_.push_back(&t);
  t.task->leaf.resume();
  runningStack_.pop_back();
  // The frame is off the running stack now, so the postponed stop can go through.
  if (t.stopRequested) {
    t.stopRequested = false;
    EndTask(t);
    return;
  }
  if (t.task->finished && t.task->error) {
    try {
      std::rethrow_exception(t.task->error);
    } catch (const std::exception& e) {
      Log::Error("Error in routine on " + (t.ownerNode.Get() ? PathOf(*t.ownerNode.Get()) : "?") + ": " + e.what());
    } catch (...) {
      Log::Error("Error in routine: unknown error");
    }
  }
}

// The entry itself stays in tasks_, so this can be called while the list is being walked.
void World::EndTask(TaskEntry& t) {
  if (IsRunning(t)) {
    t.stopRequested = true;  // cannot destroy a frame that is executing; end it on return
    return;
  }
  // Destroying the coroutine frame runs the routine's RAII guards.
  t.task.reset();
  t.owner = nullptr;
}

// A stack is needed because a running routine may start another, whose first step runs inside it.
bool World::IsRunning(const TaskEntry& t) const {
  return std::find(runningStack_.begin(), runningStack_.end(), &t) != runningStack_.end();
}

void World::StopRoutine(Component& owner, int id) {
  for (auto& t : tasks_)
    if (t->id == id && t->owner == &owner) EndTask(*t);
}

void World::StopAllRoutines(Component& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner) EndTask(*t);
}

int World::RunningRoutineCount(const Component& owner) const {
  return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(),
                                        [&](auto& t) { return t->owner == &owner && t->task; }));
}

void World::RunRoutines() {
  std::size_t count = tasks_.size();  // routines started this frame wait for the next
  for (std::size_t i = 0; i < count; ++i) {
    // Refers to the entry, not to its place in the vector, which may be reallocated when a resumed
    // routine starts another.
    TaskEntry& t = *tasks_[i];
    if (!t.task) continue;
    Node* node = t.ownerNode.Get();
    // Switching the node off ends the routine for good instead of pausing it.
    if (!node || node->removalQueued_ || !node->ActiveInTree()) {
      EndTask(t);
      continue;
    }
    const RoutineWait& w = t.task->wait;
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::None: ready = true; break;
      case RoutineWait::Kind::NextFrame: ready = frameCount_ > w.frame; break;
      case RoutineWait::Kind::Seconds: ready = time_ >= w.untilTime; break;
      case RoutineWait::Kind::Until: {
        bool ok = Guard("routine condition", node, [&] { ready = w.until(); });
        // A condition that throws ends its routine; otherwise it would fail again every frame.
        if (!ok) {
          EndTask(t);
          continue;
        }
        break;
      }
    }
    if (!ready) continue;
    ResumeTask(t);
    if (t.task && t.task->finished) EndTask(t);
  }
  // Swept after the loop so that the indices above stay valid.
  std::erase_if(tasks_, [](auto& t) { return !t->task; });
}

void World::InvokeLater(Component& owner, std::string method, float delay) {
  delayedCalls_.push_back({&owner, owner.GetNode().Handle(), std::move(method), time_ + delay});
}

void World::RunDelayedCalls() {
  // Calls made by an invoked operation land in the emptied list, so even one with no delay waits
  // for the next frame.
  auto due = delayedCalls_;
  delayedCalls_.clear();
  for (auto& call : due) {
    Node* node = call.ownerNode.Get();
    // Being inactive does not cancel a call; only removal does.
    if (!node || node->removalQueued_) continue;
    if (time_ < call.at) {
      delayedCalls_.push_back(call);
      continue;
    }
    const ComponentType* type = call.owner->Type();
    const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
    if (!m) {
      Log::Error("No operation " + call.method + " to call on " + PathOf(*node));
      continue;
    }
    Guard((type ? type->name : std::string("?")) + "." + call.method, node,
          [&] { m->invoke(*call.owner, MethodArg{}); });
  }
}

// ---- Removal ----

void World::QueueRemoval(Node& node) {
  if (node.removalQueued_) return;
  // From here on updates, starts and routines skip the node, though it stays in the tree until
  // FlushRemovals.
  node.removalQueued_ = true;
  removalQueue_.push_back(&node);
}

void World::DestroyNode(Node& node) {
  // Children first, each component's hooks before its node goes.
  for (Node* child : node.Children()) DestroyNode(*child);
  for (auto& c : node.components_) {
    // Components that never had OnCreated, such as those still waiting in a batch, get no
    // OnDisabled or OnRemoved either.
    if (!node.isTemplate_ && c->created_) {
      RunDisabled(*c);
      // Also catches routines that OnDisabled started, and those of a component that was already
      // disabled.
      StopAllRoutines(*c);
      Component* raw = c.get();
      GuardHook(*raw, "OnRemoved", [&] { raw->OnRemoved(); });
    }
  }
  events_->Forget(node);
  std::erase_if(lastSizes_, [&](auto& p) { return &p.first->GetNode() == &node; });
  for (auto& c : node.components_) {
    Component* raw = c.get();
    // These lists hold bare pointers, which would dangle once the node is freed.
    std::erase(components_, raw);
    std::erase(batchPending_, raw);
    std::erase(startPending_, raw);
    for (auto& t : tasks_)
      if (t->owner == raw) EndTask(*t);
  }
  // Released after the hooks, so handles to this node still resolve inside OnRemoved. Raising the
  // generation then makes them all stale.
  Slot& s = slots_[node.handle_.slot];
  s.node = nullptr;
  ++s.generation;
  freeSlots_.push_back(node.handle_.slot);
  --liveNodes_;
}

void World::DetachAndDestroy(Node& node) {
  // Hooks run while the node is still attached; erasing it from its owner's list afterwards frees
  // it along with its children.
  DestroyNode(node);
  if (node.parent_) {
    auto& sib = node.parent_->children_;
    std::erase_if(sib, [&](auto& p) { return p.get() == &node; });
  } else {
    std::erase_if(roots_, [&](auto& p) { return p.get() == &node; });
  }
}

void World::FlushRemovals() {
  if (removalQueue_.empty()) return;
  // Repeats because removal hooks may queue more nodes.
  while (!removalQueue_.empty()) {
    auto queue = std::move(removalQueue_);
    removalQueue_.clear();
    // A node whose ancestor is also queued goes with that ancestor.
    std::vector<Node*> tops;
    for (Node* n : queue) {
      bool covered = false;
      // If a panel and its button are both queued, only the panel is kept, as destroying it
      // already destroys the button.
      for (Node* p = n->parent_; p; p = p->parent_)
        if (p->removalQueued_) covered = true;
      if (!covered) tops.push_back(n);
    }
    for (Node* n : tops) DetachAndDestroy(*n);
  }
  layoutDirty_ = true;
}

// ---- Size watching ----

void World::WatchSizeChanges(Component& component) {
  // The present size is the baseline, so watching a component does not by itself trigger
  // OnSizeChanged.
  lastSizes_.push_back({&component, component.GetNode().Size()});
}

void World::NotifySizeChanges() {
  auto snapshot = lastSizes_;
  for (auto& [c, last] : snapshot) {
    if (c->GetNode().removalQueued_) continue;
    Vec2 now = c->GetNode().Size();
    if (now == last) continue;
    // Stored before the hook and looked up by component, since the live list may have changed
    // since the copy was made.
    for (auto& p : lastSizes_)
      if (p.first == c) p.second = now;
    GuardHook(*c, "OnSizeChanged", [&] { c->OnSizeChanged(); });
  }
}

// ---- Frame ----

void World::Frame() {
  double now = clock_->Now();
  // A negative start time means no frame has run yet; world time counts from the first one.
  if (startTime_ < 0) startTime_ = now;
  double t = now - startTime_;
  // The first frame has a delta of 0. Clock readings of 10.0 and then 10.5 give times 0 and 0.5,
  // and a delta of 0.5.
  deltaTime_ = frameCount_ == 0 ? 0 : t - time_;
  time_ = t;
  ++frameCount_;

  events_->ProcessInput();
  RunStarts();
  RunUpdates(false);
  RunRoutines();
  RunDelayedCalls();
  RunUpdates(true);
  // Components enabled during this frame start before it is drawn, so that what they set up
  // at start (a fixed text, a picture) never shows one frame late.
  RunStarts();
  if (layoutDirty_) {
    // Cleared before the layout runs, so a mark set during it is kept for the next frame.
    layoutDirty_ = false;
    LayoutTree(*this);
  }
  // Comes after layout, when sizes are settled. Layout marked dirty by OnSizeChanged is done in
  // the next frame.
  NotifySizeChanges();
  if (renderer_) renderer_->Draw(*this);
  FlushRemovals();
  scenes_->ApplyPending();
}

// A routine that has ended still counts until RunRoutines sweeps it.
bool World::HasScheduledWork() const { return !tasks_.empty() || !delayedCalls_.empty(); }

void World::RunFrames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void World::RunSeconds(double seconds) {
  double end = time_ + seconds;
  // Runs at least one frame, even for 0 seconds. The tolerance keeps rounding in the summed time
  // from adding an extra frame.
  do Frame();
  while (time_ < end - 1e-9);
}

}  // namespace platform
