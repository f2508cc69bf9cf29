/*
 * Converts text to its drawable form by shaping it into a shared buffer, reversing that and
 * encoding it as UTF-8. The static options are read on each call, so a change affects later calls.
 */
#include "text/RtlTextFixer.h"

#include <algorithm>

#include "platform/RtlShaper.h"

namespace {
std::u32string MakeBuffer() {
  std::u32string buffer;
  buffer.reserve(2048);
  return buffer;
}

platform::RtlShaper& Shaper() {
  static platform::RtlShaper shaper;
  return shaper;
}
}  // namespace

bool RtlTextFixer::preserveNumbers = false;
bool RtlTextFixer::farsi = true;
bool RtlTextFixer::fixTags = true;
bool RtlTextFixer::forceFix = false;
std::u32string RtlTextFixer::finalText = MakeBuffer();

std::string RtlTextFixer::GetFixedText(const std::string& input) {
  // Returns before the clear, so finalText still holds the previous result.
  if (input.empty()) return input;
  finalText.clear();  // keeps the capacity
  Shaper().ShapeReversed(input, {farsi, fixTags, preserveNumbers}, finalText);
  std::reverse(finalText.begin(), finalText.end());  // the shaper writes from the line's right end
  return platform::ToUtf8(finalText);
}

std::optional<std::string> RtlTextFixer::GetFixedText(const std::optional<std::string>& input) {
  if (!input) return input;
  return GetFixedText(*input);
}
