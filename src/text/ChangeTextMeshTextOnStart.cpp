/*
 * Copies the stored title into a label at start. A missing label is logged as a setup error, while
 * a missing store quietly leaves the label's existing text. Later changes to the stored title are
 * not picked up.
 */
#include "text/ChangeTextMeshTextOnStart.h"

#include "lesson/SaveLoadLocalDB.h"
#include "platform/Log.h"
#include "platform/NodePath.h"

using namespace platform;

void ChangeTextMeshTextOnStart::OnStarted() {
  TextLabel* label = textMesh.Get();
  if (!label) {
    Log::Error("ChangeTextMeshTextOnStart on " + PathOf(GetNode()) + " has no textMesh");
    return;
  }
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  if (!store) return;
  label->SetText(store->questionSceneTitle);
}

void ChangeTextMeshTextOnStart::Register(ComponentRegistry& registry) {
  registry.Add<ChangeTextMeshTextOnStart>("ChangeTextMeshTextOnStart", [](TypeBuilder<ChangeTextMeshTextOnStart>& t) {
    t.Field("textMesh", &ChangeTextMeshTextOnStart::textMesh);
  });
}
