/*
 * Draws small scenes in memory and compares single pixels with the expected colours. Target joins
 * a test world, a software SDL renderer and the surface it paints; its Frame runs the world and
 * flushes SDL, after which At and Count read the surface. The scene kScene serves all the tests
 * but the scaling one, so moving a box there means changing the coordinates they check. The
 * screenshot test works without Target: it saves a PNG, loads it again and reads its pixels the
 * same way.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "TestWorld.h"
#include "platform/Button.h"
#include "platform/EventSystem.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/TextLabel.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TtfTextMeasurer.h"

using namespace platform;
using namespace platform::sdl;

namespace {

// A software renderer on a w x h RGB888 surface, drawing the test world.
struct Target {
  testing_support::TestWorld tw;
  // Shared by the renderer and the text measurer, so text is laid out with the same fonts it is
  // drawn with.
  std::shared_ptr<FontSet> fonts = std::make_shared<FontSet>(WG_FONT_DIR);
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<SdlRenderer> renderer;

  // Each step needs the one before: SDL draws into the surface, and the renderer wraps the SDL
  // one. The screen size equals the surface size, so one screen pixel is one surface pixel.
  Target(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<SdlRenderer>(sdl, fonts);
    tw.world().SetMeasurer(std::make_unique<TtfTextMeasurer>(fonts));
    tw.world().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    tw.world().SetRenderer(renderer.get());
  }
  // Takes things down from the user to the used: the world lets go of its plain pointer before the
  // renderer dies, the renderer goes before the SDL one it draws with, and the surface goes last.
  ~Target() {
    tw.world().SetRenderer(nullptr);
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void Frame() {
    tw.world().Frame();
    // SDL may hold drawing commands back in a batch; without the flush the surface could still
    // show the older pixels.
    SDL_RenderFlush(sdl);
  }
  Uint32 At(int x, int y) const {
    // The pitch is the row length in bytes, so dividing by 4 gives pixels per row, which may be
    // more than the width. The mask drops the unused top byte, leaving a value like 0xFF0000 for
    // red.
    return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
  }
  // Pixels of a colour in a box (x0, y0 included, x1, y1 not).
  int Count(Uint32 rgb, int x0, int y0, int x1, int y1) const {
    // Only exact matches count, so the blended pixels on the edge of a letter are left out.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == rgb;
    return n;
  }
};

// A 200x200 canvas: grey background, a masked box at (20,20)-(100,100) whose child reaches to
// (140,140), a tinted picture at (120,20)-(180,60), and a text label at (20,120)-(200,200).
const char* kScene = R"({ "nodes": [ { "name": "Canvas",
  "components": [ { "type": "UIScaler", "referenceResolution": [200, 200] } ],
  "children": [
    { "name": "Back", "rect": { "fill": true }, "components": [ { "type": "Image", "color": "#808080" } ] },
    { "name": "Clip", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [20, 20], "size": [80, 80] },
      "components": [ { "type": "Mask" } ],
      "children": [ { "name": "Big", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [120, 120] },
                      "components": [ { "type": "Image", "color": "#0000FF" }, { "type": "Button" } ] } ] },
    { "name": "Pic", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [120, 20], "size": [60, 40] },
      "components": [ { "type": "Image", "picture": "pictures/white", "color": "#FF0000" } ] },
    { "name": "Text", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [20, 120], "size": [180, 80] },
      "components": [ { "type": "TextLabel", "text": "Hi <color=#00FF00>green</color>", "fontSize": 30, "align": "Left",
                        "verticalAlign": "Top", "color": "#000000" } ] }
  ] } ] })";

constexpr Uint32 kGrey = 0x808080, kBlue = 0x0000FF, kRed = 0xFF0000, kBlack = 0x000000, kGreen = 0x00FF00;

}  // namespace

TEST(SdlRenderer, DrawsFillsPicturesTextAndClipsToMasks) {
  // Same size as the scene's reference resolution, so the scale is 1 and scene coordinates can be
  // used as pixel coordinates.
  Target t(200, 200);
  // The scene refers to this picture, so it is written first. White multiplied by a tint gives the
  // tint itself.
  t.tw.WritePng("pictures/white.png", 4, 4, 0xFFFFFFFF);
  ASSERT_TRUE(t.tw.OpenScene("S", kScene));
  t.Frame();
  ASSERT_TRUE(t.renderer->LastFrameDrew());
  EXPECT_EQ(t.At(5, 5), kGrey);
  EXPECT_EQ(t.Count(kBlue, 20, 20, 100, 100), 80 * 80);  // the mask's box, filled
  EXPECT_EQ(t.At(110, 50), kGrey);                       // the child past the mask is cut
  EXPECT_EQ(t.At(50, 110), kGrey);
  EXPECT_EQ(t.Count(kRed, 120, 20, 180, 60), 60 * 40);   // white picture tinted red
  EXPECT_EQ(t.At(185, 40), kGrey);
  // Text: black and green ink inside the label's box, in its left part, and none outside.
  int ink = t.Count(kBlack, 20, 120, 200, 200), green = t.Count(kGreen, 20, 120, 200, 200);
  // A low bar on purpose wide of the real shape: glyph outlines depend on the font, so no exact
  // count is expected.
  EXPECT_GT(ink, 30);
  EXPECT_GT(green, 30);
  EXPECT_EQ(t.Count(kBlack, 0, 0, 200, 118) + t.Count(kGreen, 0, 0, 200, 118), 0);
}

TEST(SdlRenderer, RedrawsOnlyWhenSomethingChanged) {
  Target t(200, 200);
  t.tw.WritePng("pictures/white.png", 4, 4, 0xFFFFFFFF);
  ASSERT_TRUE(t.tw.OpenScene("S", kScene));
  t.Frame();
  EXPECT_TRUE(t.renderer->LastFrameDrew());
  t.Frame();
  // Nothing changed since the frame before, so the renderer skips the drawing and the surface
  // keeps its pixels.
  EXPECT_FALSE(t.renderer->LastFrameDrew());
  t.Frame();
  EXPECT_FALSE(t.renderer->LastFrameDrew());

  // The colour is simply assigned, with no call to the renderer, so the next frame has to find the
  // change itself.
  t.tw.Find("Canvas/Pic")->GetComponent<Image>()->color = {0, 1, 0, 1};
  t.Frame();
  EXPECT_TRUE(t.renderer->LastFrameDrew());
  EXPECT_EQ(t.At(150, 40), kGreen);

  t.tw.Find("Canvas/Text")->GetComponent<TextLabel>()->SetText("changed");
  t.Frame();
  EXPECT_TRUE(t.renderer->LastFrameDrew());
  t.Frame();
  EXPECT_FALSE(t.renderer->LastFrameDrew());

  // A held button shows darker until it is released.
  t.tw.world().Events().PointerDown(-1, {60, 60});
  // The point (60, 60) lies in the visible part of the masked child, which carries the button.
  t.Frame();
  EXPECT_TRUE(t.renderer->LastFrameDrew());
  EXPECT_NE(t.At(60, 60), kBlue);
  t.tw.world().Events().PointerUp(-1, {60, 60});
  t.Frame();
  EXPECT_TRUE(t.renderer->LastFrameDrew());
  EXPECT_EQ(t.At(60, 60), kBlue);

  // Nothing in the scene has changed here, so only the forced redraw can make this frame draw.
  t.renderer->ForceRedraw();
  t.Frame();
  EXPECT_TRUE(t.renderer->LastFrameDrew());
}

TEST(SdlRenderer, ABrokenPictureLogsOnceAndTheRestStillDraws) {
  Target t(200, 200);
  t.tw.WritePng("pictures/white.png", 4, 4, 0xFFFFFFFF);
  ASSERT_TRUE(t.tw.OpenScene("S", kScene));
  auto broken = std::make_shared<Picture>();
  broken->name = "torn";
  broken->width = 64;
  broken->height = 64;
  // 64 x 64 pixels of four bytes need 16384 bytes.
  broken->rgba.resize(100);  // far fewer bytes than 64 x 64 pixels
  t.tw.Find("Canvas/Pic")->GetComponent<Image>()->picture = broken;
  Log::Clear();
  for (int i = 0; i < 3; ++i) {
    // Without forcing, the unchanged second and third frames would be skipped, and a message
    // logged on each drawing would go unnoticed.
    t.renderer->ForceRedraw();
    t.Frame();
  }
  EXPECT_EQ(Log::Count("Cannot draw picture torn: 64x64 with 100 bytes of pixels"), 1u);
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(t.At(150, 40), kGrey);  // nothing drawn for it
  EXPECT_EQ(t.At(60, 60), kBlue);   // everything else is
}

// The whole reference box shows on any window, however small or wide: a marker in each corner
// of a 1080x1920 design lands in the window's corners (or the canvas's, when wider).
TEST(SdlRenderer, ScalesTheReferenceResolutionOntoAnyWindow) {
  const char* scene = R"({ "nodes": [ { "name": "Canvas",
    "components": [ { "type": "UIScaler", "referenceResolution": [1080, 1920] } ],
    "children": [
      { "name": "Back", "rect": { "fill": true }, "components": [ { "type": "Image", "color": "#808080" } ] },
      { "name": "TL", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100] },
        "components": [ { "type": "Image", "color": "#FF0000" } ] },
      { "name": "BR", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [100, 100] },
        "components": [ { "type": "Image", "color": "#0000FF" } ] } ] } ] })";
  struct Case {
    int w, h;
  };
  // A quarter and a tenth of the design, a window wider than the design's shape, and the design at
  // full size.
  for (Case c : {Case{270, 480}, Case{108, 192}, Case{480, 270}, Case{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Target t(c.w, c.h);
    ASSERT_TRUE(t.tw.OpenScene("S", scene));
    t.Frame();
    EXPECT_EQ(t.At(0, 0), kRed);
    EXPECT_EQ(t.At(c.w - 1, c.h - 1), kBlue);
    // The tighter side sets the scale. For 480 x 270 that is 270 / 1920 = 0.14, not 480 / 1080 =
    // 0.44, so the marker is 14 pixels wide.
    float s = std::min(c.w / 1080.0f, c.h / 1920.0f);
    int marker = static_cast<int>(100 * s);
    // Probing just outside and just inside the edge leaves room for rounding: with a 14 pixel
    // marker, 15 is grey and 12 is red.
    EXPECT_EQ(t.At(marker + 1, marker + 1), kGrey);  // the markers are scaled, not clipped
    EXPECT_EQ(t.At(marker - 2, marker - 2), kRed);
  }
}

TEST(Screenshot, WritesAPngOfTheChosenSizeAndPutsTheScreenBack) {
  testing_support::TestWorld tw;
  // SaveScreenshot is handed no font set, so the world's content folder gets a copy of the fonts.
  std::filesystem::create_directories(tw.content() / "fonts");
  for (const auto& f : std::filesystem::directory_iterator(WG_FONT_DIR))
    std::filesystem::copy_file(f.path(), tw.content() / "fonts" / f.path().filename());
  tw.WritePng("pictures/white.png", 4, 4, 0xFFFFFFFF);
  ASSERT_TRUE(tw.OpenScene("S", kScene));
  tw.world().SetScreenSize({1080, 1920});
  tw.world().Frame();
  std::string png = (tw.content() / "shot.png").string(), error;
  ASSERT_TRUE(SaveScreenshot(tw.world(), png, 300, 400, error)) << error;
  EXPECT_EQ(tw.world().ScreenSize(), (Vec2{1080, 1920}));
  // The scale is the smaller of 1080 / 200 = 5.4 and 1920 / 200 = 9.6, which leaves the canvas
  // about 355.56 units high. A layout left over from the 300 x 400 shot would give another height.
  EXPECT_NEAR(tw.Find("Canvas")->Height(), 1920 / 5.4, 0.01);  // laid out for 1080x1920 again

  SDL_Surface* shot = IMG_Load(png.c_str());
  ASSERT_NE(shot, nullptr);
  // A loaded PNG may have another pixel layout; after the conversion each pixel is 32 bits and
  // reads as in Target. Both surfaces are freed below.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
  EXPECT_EQ(rgb->w, 300);
  EXPECT_EQ(rgb->h, 400);
  // 300x400 shows the 200x200 design at 1.5x, from the top: the mask's box spans 30..150.
  auto at = [&](int x, int y) { return static_cast<const Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(90, 90), kBlue);
  // Past the mask's edge at 150 but still inside the child, which reaches to 140 x 1.5 = 210.
  EXPECT_EQ(at(160, 90), kGrey);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(shot);

  // A width of zero is refused, and so is a path whose folder does not exist; the second failure
  // leaves its reason in error.
  EXPECT_FALSE(SaveScreenshot(tw.world(), png, 0, 400, error));
  EXPECT_FALSE(SaveScreenshot(tw.world(), (tw.content() / "no/such/dir/x.png").string(), 10, 10, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}
