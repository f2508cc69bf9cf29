/*
 * Sets heights in two steps, the scroll content at creation and the scroll view itself at start. A
 * missing node or scroll view skips the step that needs it.
 */
#include "navigation/UIAdjustment.h"

#include "platform/Node.h"
#include "platform/ScrollView.h"

using namespace platform;

void UIAdjustment::OnCreated() {
  if (isDebug || isAdjustingForDifferentResolution) return;
  Node* view = rectToAdjust.Get();
  // The chain of null tests lets a missing view, scroll view or content end in no change.
  ScrollView* scroll = view ? view->GetComponent<ScrollView>() : nullptr;
  if (Node* content = scroll ? scroll->content.Get() : nullptr) content->SetHeight(static_cast<float>(AdjustmentValue));
}

void UIAdjustment::OnStarted() {
  if (isDebug) return;
  Node* guide = guideHeight.Get();
  Node* view = rectToAdjust.Get();
  if (!guide || !view) return;
  float h = guide->Height();
  // A guide 900 high gives a view of 700 when fitting for another resolution, and 900 otherwise.
  // There is no lower limit, so a guide under 200 would give a negative height.
  view->SetHeight(isAdjustingForDifferentResolution ? h - 200 : h);
}

void UIAdjustment::Register(ComponentRegistry& registry) {
  registry.Add<UIAdjustment>("UIAdjustment", [](TypeBuilder<UIAdjustment>& t) {
    t.Field("rectToAdjust", &UIAdjustment::rectToAdjust);
    t.Field("guideHeight", &UIAdjustment::guideHeight);
    t.Field("isDebug", &UIAdjustment::isDebug);
    t.Field("isAdjustingForDifferentResolution", &UIAdjustment::isAdjustingForDifferentResolution);
    t.Field("AdjustmentValue", &UIAdjustment::AdjustmentValue);
  });
}
