/*
 * Stretches a scroll content until its bar would have one of the allowed sizes. The bar's current
 * size is rounded down to such a step, and the viewport height divided by that step gives the new
 * content height. Nothing changes, targetScrollbarSize included, unless bar, content and viewport
 * are all present.
 */
#include "navigation/AdjustContentHeight.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/ScrollView.h"

using namespace platform;

void AdjustContentHeight::AdjustContentHeightToNearestAllowedSize() {
  ScrollBar* bar = verticalScrollbar.Get();
  Node* contentNode = content.Get();
  Node* viewportNode = viewport.Get();
  if (!bar || !contentNode || !viewportNode) return;
  float v = viewportNode->Height();
  float b = FindNearestLowerAllowedSize(bar->Size());
  targetScrollbarSize = b;
  // For a viewport of 600 and a bar at 0.35, the step is 0.3 and the height 2000. The smallest
  // step is 0.1, so the divisor is never zero.
  contentNode->SetHeight(std::max(v / b, contentNode->Height()));
}

float AdjustContentHeight::FindNearestLowerAllowedSize(float currentSize) const {
  // Starting from the smallest step covers sizes below it. The early break relies on allowedSizes
  // being in ascending order; a size of 1.0 passes them all and yields 0.9.
  float answer = allowedSizes.front();
  for (float size : allowedSizes) {
    if (size > currentSize) break;
    answer = size;
  }
  return answer;
}

void AdjustContentHeight::Register(ComponentRegistry& registry) {
  registry.Add<AdjustContentHeight>("AdjustContentHeight", [](TypeBuilder<AdjustContentHeight>& t) {
    t.Field("targetScrollbarSize", &AdjustContentHeight::targetScrollbarSize);
    t.Field("scrollRect", &AdjustContentHeight::scrollRect);
    t.Field("content", &AdjustContentHeight::content);
    t.Field("viewport", &AdjustContentHeight::viewport);
    t.Field("verticalScrollbar", &AdjustContentHeight::verticalScrollbar);
    t.Method("AdjustContentHeightToNearestAllowedSize", &AdjustContentHeight::AdjustContentHeightToNearestAllowedSize);
  });
}
