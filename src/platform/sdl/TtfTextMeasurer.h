#pragma once
// Measures text with the bundled fonts, run by run (see FontSet).
#include <memory>

#include "platform/TextMeasurer.h"
#include "platform/sdl/FontSet.h"

namespace platform::sdl {

class TtfTextMeasurer : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}
  float LineWidth(const std::string& utf8, const TextStyle& style) override;
  float LineHeight(const TextStyle& style) override;

 private:
  std::shared_ptr<FontSet> fonts_;
};

}  // namespace platform::sdl
