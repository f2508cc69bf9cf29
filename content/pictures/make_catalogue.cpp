// Draws the picture catalogue (and the ring mark in ../marks): one 256 x 256 PNG per word, a colour emoji of the Noto Color
// Emoji font (drawn with SDL2_ttf) on a soft rounded square, or for the few words without an
// emoji, a simple drawing in the same style. Built and run by make_catalogue.sh.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {
constexpr int kSize = 256;
constexpr int kRadius = 56;
constexpr int kGlyph = 184;  // the emoji's drawn size

struct Word {
  const char* name;
  const char* emoji;  // UTF-8; empty: drawn by hand
};

// Pastel backgrounds that sit well on the app's sand background, in turn.
const SDL_Color kBackgrounds[] = {{0xDC, 0xEF, 0xEC, 255}, {0xFB, 0xEE, 0xCF, 255}, {0xFA, 0xE0, 0xD7, 255},
                                  {0xE3, 0xE8, 0xF6, 255}, {0xE8, 0xF3, 0xDA, 255}};

// The pitch is in bytes, so dividing by 4 gives pixels per row; this holds for 32-bit surfaces
// only. With a pitch of 1024, x = 3 and y = 2 land on pixel 515.
Uint32* Pixel(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4) + x; }

// A rounded square with a soft (anti-aliased) edge.
void FillRounded(SDL_Surface* s, SDL_Rect r, int radius, SDL_Color c) {
  // Nothing is clipped here: the rectangle must lie wholly inside the surface.
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      // cx and cy measure how far the pixel lies outside the inner rectangle that joins the four
      // corner centres; both are 0 inside it, so one distance test serves corners and straight
      // sides alike.
      float cx = std::fmax(std::fmax(float(r.x + radius - x), float(x - (r.x + r.w - 1 - radius))), 0.f);
      float cy = std::fmax(std::fmax(float(r.y + radius - y), float(y - (r.y + r.h - 1 - radius))), 0.f);
      // Cover falls from 1 to 0 around the radius. With radius 56, a distance of 55 gives 1, 56
      // gives 0.5 and 57 gives 0, so the outermost pixels of a straight side are half covered.
      float cover = std::fmin(std::fmax(radius + 0.5f - std::sqrt(cx * cx + cy * cy), 0.f), 1.f);
      if (cover <= 0) continue;
      Uint8 br, bg, bb, ba;
      SDL_GetRGBA(*Pixel(s, x, y), s->format, &br, &bg, &bb, &ba);
      float a = cover * c.a / 255.f;
      auto mix = [a](Uint8 top, Uint8 under) { return Uint8(top * a + under * (1 - a)); };
      // Alpha builds up over what is there: half cover gives 127 on a clear pixel and stays 255 on
      // an opaque one.
      Uint8 outA = Uint8(std::fmin(255.f, a * 255 + ba * (1 - a)));
      *Pixel(s, x, y) = SDL_MapRGBA(s->format, mix(c.r, br), mix(c.g, bg), mix(c.b, bb), outA);
    }
}

// Returns a clear canvas with a 240 x 240 square, 8 pixels in from each side. The caller frees it.
SDL_Surface* NewCanvas(SDL_Color background) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  FillRounded(s, {8, 8, kSize - 16, kSize - 16}, kRadius, background);
  return s;
}

// Scales the rendered emoji to a fixed height and centres it on the canvas. False means that
// nothing could be rendered or that the result was too wide; in the second case it has still been
// drawn.
bool DrawEmoji(SDL_Surface* canvas, TTF_Font* font, const char* emoji) {
  SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, emoji, {0, 0, 0, 255});
  if (!glyph) return false;
  // The stretch below needs source and target in the same 32-bit format.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyph);
  // A sequence that the font cannot join comes out wider than one glyph: refuse it.
  bool single = argb->w <= argb->h * 3 / 2;
  // The width follows the glyph's proportions: 136 x 128 becomes 195 x 184, placed at x = 30, y =
  // 36. The max avoids a division by zero for an empty height.
  int w = kGlyph * argb->w / std::max(argb->h, 1);
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, kGlyph, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_SoftStretchLinear(argb, nullptr, scaled, nullptr);
  // With blending, the square shows through the glyph's clear parts; a plain copy would replace it
  // with transparent pixels.
  SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_BLEND);
  SDL_Rect at{(kSize - w) / 2, (kSize - kGlyph) / 2, w, kGlyph};
  SDL_BlitSurface(scaled, nullptr, canvas, &at);
  SDL_FreeSurface(scaled);
  SDL_FreeSurface(argb);
  return single;
}

// Hand drawings for words without an emoji, in flat colours.
void Box(SDL_Surface* s, int x, int y, int w, int h, SDL_Color c, int radius = 6) { FillRounded(s, {x, y, w, h}, radius, c); }
const SDL_Color kWood{0xB5, 0x7A, 0x4A, 255}, kWoodDark{0x8A, 0x57, 0x32, 255}, kWhite{0xFF, 0xFF, 0xFF, 255},
    kSteel{0x9A, 0xA8, 0xB3, 255}, kInk{0x26, 0x46, 0x53, 255}, kTeal{0x2A, 0x9D, 0x8F, 255};

// In these drawings later boxes cover earlier ones. The legs start at 120, above the table top's
// lower edge at 124, so no gap shows at the soft edges.
void DrawTable(SDL_Surface* s) {
  Box(s, 40, 98, 176, 26, kWood, 8);
  Box(s, 56, 120, 18, 88, kWoodDark, 4);
  Box(s, 182, 120, 18, 88, kWoodDark, 4);
}
void DrawDesk(SDL_Surface* s) {
  Box(s, 36, 104, 184, 24, kWood, 8);
  Box(s, 48, 124, 16, 86, kWoodDark, 4);
  Box(s, 140, 124, 68, 86, kWoodDark, 6);
  Box(s, 150, 140, 48, 22, kWood, 4);
  Box(s, 150, 172, 48, 22, kWood, 4);
  Box(s, 70, 62, 62, 42, kTeal, 6);  // a book on the desk
  Box(s, 76, 68, 50, 30, kWhite, 4);
}
// The steel body goes first; the two white panels leave 6 pixels of it showing between them, from
// 102 to 108.
void DrawFridge(SDL_Surface* s) {
  Box(s, 76, 34, 104, 190, kSteel, 18);
  Box(s, 82, 40, 92, 62, kWhite, 12);
  Box(s, 82, 108, 92, 110, kWhite, 12);
  Box(s, 156, 60, 8, 28, kInk, 4);
  Box(s, 156, 124, 8, 44, kInk, 4);
}

// Marks the screens tint by colour: a ring for circling an answer, white on transparent.
SDL_Surface* Ring() {
  // No clearing is needed, as the loop writes each pixel.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Distance from the pixel's centre to the canvas centre at 128, 128; the half-pixel offset
      // keeps the ring symmetrical.
      float d = std::sqrt((x + 0.5f - kSize / 2.f) * (x + 0.5f - kSize / 2.f) + (y + 0.5f - kSize / 2.f) * (y + 0.5f - kSize / 2.f));
      // Full within 10 pixels of radius 112 and gone at 11, so the ring ends at 123, inside the
      // canvas. Cover goes into alpha alone, which leaves the colour pure white for tinting.
      float cover = std::fmin(std::fmax(11.f - std::fabs(d - 112.f), 0.f), 1.f);  // 22 px wide
      *Pixel(s, x, y) = SDL_MapRGBA(s->format, 255, 255, 255, Uint8(cover * 255));
    }
  return s;
}

// Spells out the bytes for the error message, so "☀" becomes E29880. The bytes are read as
// unsigned because a negative char would print as eight digits.
std::string Hex(const char* utf8) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", *p);
    out += b;
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_catalogue EMOJI_FONT OUT_DIR\n");
    return 2;
  }
  if (TTF_Init() != 0) return 1;
  TTF_Font* font = TTF_OpenFont(argv[1], 109);  // the font's one bitmap size
  if (!font) {
    std::fprintf(stderr, "cannot open %s: %s\n", argv[1], TTF_GetError());
    return 1;
  }
  const std::vector<Word> words = {
      {"apple", "🍎"}, {"orange", "🍊"}, {"banana", "🍌"}, {"grapes", "🍇"}, {"book", "📖"}, {"pen", "🖊"},
      {"pencil", "✏"}, {"bag", "🎒"}, {"door", "🚪"}, {"window", "🪟"}, {"cat", "🐱"}, {"dog", "🐶"},
      {"bird", "🐦"}, {"fish", "🐟"}, {"water", "💧"}, {"milk", "🥛"}, {"juice", "🧃"}, {"bread", "🍞"},
      {"shoes", "👟"}, {"hat", "👒"}, {"shirt", "👕"}, {"sun", "☀"}, {"moon", "🌙"}, {"star", "⭐"},
      {"tree", "🌳"}, {"flower", "🌸"}, {"house", "🏠"}, {"school", "🏫"}, {"teacher", "🧑‍🏫"},
      {"student", "🧑‍🎓"}, {"bed", "🛏"}, {"chair", "🪑"}, {"table", ""}, {"desk", ""}, {"clock", "🕒"},
      {"kitchen", "🍳"}, {"bathroom", "🛁"}, {"bedroom", "🛌"}, {"fridge", ""}, {"friend", "🧑‍🤝‍🧑"},
      {"ball", "⚽"}, {"car", "🚗"}, {"bus", "🚌"}, {"red", "🔴"}, {"blue", "🔵"}, {"green", "🟢"},
      {"yellow", "🟡"}, {"big", "🐘"}, {"small", "🐭"}, {"hot", "🔥"}, {"cold", "❄"}, {"egg", "🥚"},
      {"cake", "🍰"}, {"rain", "🌧"}, {"family", "👪"}, {"mother", "👩"}, {"father", "👨"}, {"baby", "👶"},
      {"phone", "📱"}, {"computer", "💻"}, {"bike", "🚲"}, {"plane", "✈"}, {"key", "🔑"}, {"cup", "☕"},
      {"happy", "😀"}, {"sad", "😢"}, {"rice", "🍚"}, {"chicken", "🐔"}, {"horse", "🐴"}, {"lion", "🦁"},
  };
  // The order here must match the indexes chosen by name in the loop below.
  const std::function<void(SDL_Surface*)> drawn[] = {DrawTable, DrawDesk, DrawFridge};
  int failures = 0, i = 0;
  for (const Word& w : words) {
    // Colours go by position, so pen, the sixth word, gets apple's colour again, and inserting a
    // word shifts the colours after it. The 5 must equal the size of kBackgrounds.
    SDL_Surface* canvas = NewCanvas(kBackgrounds[i++ % 5]);
    std::string name = w.name;
    if (*w.emoji) {
      // A failed word is counted and the loop goes on, so one run reports all of them; its picture
      // is still saved.
      if (!DrawEmoji(canvas, font, w.emoji)) {
        std::fprintf(stderr, "%s: the font has no single glyph for %s\n", w.name, Hex(w.emoji).c_str());
        ++failures;
      }
    } else {
      // Any name other than table and desk gets the fridge, so a new word without an emoji needs
      // its own function and test here.
      drawn[name == "table" ? 0 : name == "desk" ? 1 : 2](canvas);
    }
    std::string path = std::string(argv[2]) + "/" + name + ".png";
    if (IMG_SavePNG(canvas, path.c_str()) != 0) ++failures;
    SDL_FreeSurface(canvas);
  }
  SDL_Surface* ring = Ring();
  // The marks folder sits beside OUT_DIR and must already exist, since saving does not create
  // folders.
  std::string marks = std::string(argv[2]) + "/../marks/ring.png";
  if (IMG_SavePNG(ring, marks.c_str()) != 0) ++failures;
  SDL_FreeSurface(ring);
  TTF_CloseFont(font);
  TTF_Quit();
  std::printf("%zu pictures, %d problems\n", words.size(), failures);
  // A non-zero status tells the calling script that at least one picture had a problem.
  return failures ? 1 : 0;
}
