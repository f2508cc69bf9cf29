#pragma once
// Arabic text for the app's left-to-right text drawing: letters joined through their
// presentation forms, lam-alef ligatures, harakat kept on their letters, Yeh written as Farsi
// Yeh, digits as Extended Arabic-Indic digits, rich-text tags kept, the result in visual order.
//
// One class-wide output buffer serves every call (created with room for 2048 characters; a
// longer text doubles it until it fits, and it keeps that size). Not reentrant: the UI thread only.
#include <optional>
#include <string>

class RtlTextFixer {
 public:
  RtlTextFixer() = delete;

  static bool preserveNumbers;  // false: the shaper converts the digits 0 to 9
  static bool farsi;            // Persian conventions: Farsi Yeh, Extended Arabic-Indic digits
  static bool fixTags;          // rich-text tags pass through unshaped, in order
  static bool forceFix;         // kept for the screen designs; nothing reads it
  static std::u32string finalText;

  // The text as it must be drawn. An empty text comes back as it is.
  static std::string GetFixedText(const std::string& input);
  // An absent text comes back absent.
  static std::optional<std::string> GetFixedText(const std::optional<std::string>& input);
  static std::string GetFixedText(const char* input) { return GetFixedText(std::string(input)); }
};
