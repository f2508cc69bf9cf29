/*
 * Counts code points by skipping UTF-8 continuation bytes, so the two-byte "é" at size 40 measures
 * 20 pixels.
 */
#include "platform/TextMeasurer.h"

namespace platform {

float FixedWidthMeasurer::LineWidth(const std::string& utf8, const TextStyle& style) {
  std::size_t codePoints = 0;
  for (unsigned char ch : utf8)
    if ((ch & 0xC0) != 0x80) ++codePoints;
  return static_cast<float>(codePoints) * style.fontSize * 0.5f;
}

}  // namespace platform
