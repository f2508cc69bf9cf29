/*
 * Fills the example panel's labels and picture, plays the stored clip, and trades height between
 * the panel and the word list. Enabling subtracts from the list's current height while disabling
 * sets a height outright, so a second enable without a disable in between would shrink the list
 * again. The play button's listener goes through the component and so plays whichever clip is
 * stored at the press.
 */
#include "vocabulary/ExampleSentenceManager.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/NodePath.h"
#include "sound/SoundManager.h"

using namespace platform;

namespace {
// A handle without a node counts as 0, so a missing exampleHeight leaves the list's height as it
// was.
float HeightOf(NodeHandle handle) {
  Node* node = handle.Get();
  return node ? node->Height() : 0.0f;
}
}  // namespace

void ExampleSentenceManager::ShowExampleImage(const PicturePtr& picture) {
  Image* image = exampleImage.Get();
  if (!image) return;
  if (picture) {
    image->GetNode().SetActive(true);
    image->SetPicture(picture);
  } else {
    image->GetNode().SetActive(false);  // the old picture stays assigned, unseen
  }
}

void ExampleSentenceManager::SetEngExampleText(const std::string& text) {
  if (TextLabel* label = engExampleText.Get()) label->SetText(text);
}

void ExampleSentenceManager::SetArExampleText(const std::string& text) {
  if (TextLabel* label = arExampleText.Get()) label->SetText(text);
}

void ExampleSentenceManager::PlayExampleClip() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayPronunciation(exampleClip);
}

// A list shorter than nothing would draw upside down; it stops at 0.
void ExampleSentenceManager::SetListHeight(float height) {
  Node* list = vocabularyVerList.Get();
  if (!list) {
    Log::Error("ExampleSentenceManager on " + PathOf(GetNode()) + " has no vocabularyVerList");
    return;
  }
  list->SetHeight(std::max(0.0f, height));
}

void ExampleSentenceManager::OnEnabled() {
  Node* list = vocabularyVerList.Get();
  // With the list at 900 and exampleHeight at 300, the list drops to 600.
  SetListHeight((list ? list->Height() : 0.0f) - HeightOf(exampleHeight));
}

void ExampleSentenceManager::OnDisabled() {
  if (!vocabularyVerList.Get()) return;  // the screen is closing and took the list first
  // Set from guideHeight alone, whatever the list had before: a guide of 1100 gives 900, and one
  // under 200 is clamped to 0.
  SetListHeight(HeightOf(guideHeight) - 200.0f);
}

void ExampleSentenceManager::OnStarted() {
  Node* child = GetNode().ChildCount() > 2 ? GetNode().Child(2) : nullptr;
  Button* play = child ? child->GetComponent<Button>() : nullptr;
  if (!play) {
    Log::Error("ExampleSentenceManager on " + PathOf(GetNode()) + " needs its play button at child 2");
    return;
  }
  // The listener holds a Ref and tests it on each press, so no bare this pointer is kept in the
  // button.
  play->onClick.AddListener([self = Ref<ExampleSentenceManager>(this)] {
    if (self) self->PlayExampleClip();
  });
}

void ExampleSentenceManager::Register(ComponentRegistry& registry) {
  registry.Add<ExampleSentenceManager>("ExampleSentenceManager", [](TypeBuilder<ExampleSentenceManager>& t) {
    t.Field("vocabularyVerList", &ExampleSentenceManager::vocabularyVerList);
    t.Field("exampleHeight", &ExampleSentenceManager::exampleHeight);
    t.Field("guideHeight", &ExampleSentenceManager::guideHeight);
    t.Field("engExampleText", &ExampleSentenceManager::engExampleText);
    t.Field("arExampleText", &ExampleSentenceManager::arExampleText);
    t.Field("exampleImage", &ExampleSentenceManager::exampleImage);
    t.Method("SetEngExampleText", &ExampleSentenceManager::SetEngExampleText);
    t.Method("SetArExampleText", &ExampleSentenceManager::SetArExampleText);
  });
}
