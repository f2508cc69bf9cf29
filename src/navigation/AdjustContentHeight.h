#pragma once
// Fits a scroll content's height so that the scroll bar shows one of nine sizes (0.1 .. 0.9):
// the largest allowed size not above the bar's current size (0.1 below that), and the content
// becomes viewport / that size high. The chosen size is kept in targetScrollbarSize.
//
// The content never shrinks: when the bar is below 0.1 (a content more than ten viewports
// high), 0.1 is still chosen but the content keeps its height, so no row is cut off the
// scrollable range.
#include <array>

#include "platform/ComponentRegistry.h"

namespace platform {
class ScrollView;
class ScrollBar;
}  // namespace platform

class AdjustContentHeight : public platform::Component {
 public:
  float targetScrollbarSize = 1.0f;
  platform::Ref<platform::ScrollView> scrollRect;  // not used by the fitting
  platform::NodeHandle content;
  platform::NodeHandle viewport;
  platform::Ref<platform::ScrollBar> verticalScrollbar;
  const std::array<float, 9> allowedSizes{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};

  float TargetScrollbarSize() const { return targetScrollbarSize; }
  void AdjustContentHeightToNearestAllowedSize();
  float FindNearestLowerAllowedSize(float currentSize) const;

  static void Register(platform::ComponentRegistry& registry);
};
