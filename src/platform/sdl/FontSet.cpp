#include "platform/sdl/FontSet.h"

#include <filesystem>

#include "platform/Log.h"

namespace platform::sdl {
namespace {

std::uint32_t DecodeOne(const std::string& s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  std::size_t start = i++;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  if (i - start != static_cast<std::size_t>(extra + 1)) return 0xFFFD;
  return cp;
}

bool IsArabic(std::uint32_t cp) {
  return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
         (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Characters that belong to whichever run surrounds them (spaces, digits, punctuation).
bool IsNeutral(std::uint32_t cp) {
  return cp < 0x80 && !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
}

const char* FileFor(FontFamily family, bool bold, bool italic) {
  if (family == FontFamily::Arabic) return bold ? "NotoSansArabic-Bold.ttf" : "NotoSansArabic-Regular.ttf";
  if (bold && italic) return "DejaVuSans-BoldOblique.ttf";
  if (bold) return "DejaVuSans-Bold.ttf";
  if (italic) return "DejaVuSans-Oblique.ttf";
  return "DejaVuSans.ttf";
}

}  // namespace

FontSet::FontSet(std::string fontDir) : dir_(std::move(fontDir)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error_ = std::string("SDL2_ttf: ") + TTF_GetError();
    return;
  }
  for (FontFamily f : {FontFamily::Latin, FontFamily::Arabic}) {
    std::error_code ec;
    std::string path = dir_ + "/" + FileFor(f, false, false);
    if (!std::filesystem::is_regular_file(path, ec)) {
      error_ = "missing font " + path;
      return;
    }
  }
  ok_ = true;
}

FontSet::~FontSet() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

TTF_Font* FontSet::Get(FontFamily family, bool bold, bool italic, int size) {
  if (!ok_) return nullptr;
  size = std::max(1, size);
  auto key = std::make_tuple(family, bold, italic, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  std::string path = dir_ + "/" + FileFor(family, bold, italic);
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font) Log::Error("Cannot open font " + path + ": " + TTF_GetError());
  // Arabic has no oblique face: its italic run is drawn upright (SDL_ttf's own slant would
  // break the joining); only the family's own styles are used.
  fonts_[key] = font;
  return font;
}

std::vector<FontRun> FontSet::SplitRuns(const std::string& utf8, int size) {
  std::vector<FontRun> runs;
  TTF_Font* latin = Get(FontFamily::Latin, false, false, size);
  TTF_Font* arabicFont = Get(FontFamily::Arabic, false, false, size);
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t start = i;
    std::uint32_t cp = DecodeOne(utf8, i);
    // Arabic letters, and any other glyph that DejaVu lacks, are drawn with Noto Sans Arabic.
    bool arabic = IsArabic(cp) ||
                  (cp >= 0x80 && cp <= 0xFFFF && latin && !TTF_GlyphIsProvided(latin, static_cast<Uint16>(cp)));
    FontFamily family = arabic ? FontFamily::Arabic : FontFamily::Latin;
    // A neutral character stays with the run before it only if that run's font can draw it
    // (Noto Sans Arabic has digits and spaces but no quotation marks, for one).
    bool joins = IsNeutral(cp) && !runs.empty() &&
                 (runs.back().family == FontFamily::Latin || (arabicFont && TTF_GlyphIsProvided(arabicFont, static_cast<Uint16>(cp))));
    if (!runs.empty() && (joins || runs.back().family == family)) {
      runs.back().text.append(utf8, start, i - start);
      continue;
    }
    runs.push_back({utf8.substr(start, i - start), family});
  }
  return runs;
}

}  // namespace platform::sdl
