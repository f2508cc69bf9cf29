#pragma once
// A PNG of exactly what a window of w x h pixels would show: the world is laid out for that
// screen size, drawn by the software renderer on an RGB888 surface, and put back as it was.
#include <string>

namespace platform {
class World;
}

namespace platform::sdl {

// Fonts come from the world's content folder (fonts/). False and `error` when it failed.
bool SaveScreenshot(platform::World& world, const std::string& pngPath, int w, int h, std::string& error);

}  // namespace platform::sdl
