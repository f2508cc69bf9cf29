#pragma once
// The vocabulary screen's example sentence panel: the tapped word's example sentence in
// English and Arabic, its picture, and a button (child 2 of the panel's node) that plays the
// example's clip. While the panel shows, the word list's area is shorter by the panel's room
// (`exampleHeight`); hidden, the list gets `guideHeight` - 200 back. The vocabulary screen
// hides and shows the panel around every row tap, so the list's height stays the same from
// tap to tap.
#include "platform/ComponentRegistry.h"
#include "platform/Graphic.h"
#include "platform/TextLabel.h"

class ExampleSentenceManager : public platform::Component {
 public:
  platform::NodeHandle vocabularyVerList;
  platform::NodeHandle exampleHeight;
  platform::NodeHandle guideHeight;
  platform::ClipPtr exampleClip;
  platform::Ref<platform::TextLabel> engExampleText;
  platform::Ref<platform::TextLabel> arExampleText;
  platform::Ref<platform::Image> exampleImage;

  // Shows the picture, or hides the picture node when there is none.
  void ShowExampleImage(const platform::PicturePtr& picture);
  void SetEngExampleText(const std::string& text);
  void SetArExampleText(const std::string& text);
  void SetExampleClip(platform::ClipPtr clip) { exampleClip = std::move(clip); }
  void PlayExampleClip();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  void SetListHeight(float height);
};
