/*
 * Each hook override passes its name through one helper into a vector the test owns, so a test can
 * compare a whole run of calls with a list such as "a:created", "a:enabled". Register exposes the
 * reference fields and Ping by name for cloning and delayed calls.
 */
#pragma once
// A component that writes each hook's name to a shared log, to check the lifecycle order.
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Component.h"

struct Probe : platform::Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  platform::NodeHandle other;
  platform::Ref<Probe> peer;
  bool throwOnUpdate = false;

  void Note(const char* hook) {
    // Without a log the probe stays silent, as in the clone test.
    if (log) log->push_back(tag + ":" + hook);
  }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStarted() override { Note("started"); }
  void Update() override {
    Note("update");
    // Thrown after the note, so the log still shows the call.
    if (throwOnUpdate) throw std::runtime_error("boom");
  }
  void AfterUpdate() override { Note("after"); }
  void OnDisabled() override { Note("disabled"); }
  void OnRemoved() override { Note("removed"); }
  void Ping() { Note("ping"); }

  static void Register(platform::ComponentRegistry& r) {
    r.Add<Probe>("Probe", [](platform::TypeBuilder<Probe>& t) {
      t.Field("tag", &Probe::tag);
      t.Field("other", &Probe::other);
      t.Field("peer", &Probe::peer);
      t.Method("Ping", &Probe::Ping);
    });
  }
};
