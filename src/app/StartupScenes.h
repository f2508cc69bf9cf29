#pragma once
// The scenes the app opens when it starts, in order: the first alone, the rest on top.
// The start-up scene holds the single instances that live across every screen (the sound
// manager, the navigator); the lesson menu stays loaded below every screen opened from it.
#include <array>

inline constexpr std::array<const char*, 2> kStartupScenes{"Startup", "LessonMenu"};
