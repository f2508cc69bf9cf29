/*
 * Turns pictures into SDL textures on demand, keyed by the picture's address. Get looks the
 * address up, drops an entry whose picture has died, and calls Make on a miss. Make's failures are
 * stored as null textures, so a bad picture is neither retried nor logged again on later draws.
 */
#include "platform/sdl/TextureCache.h"

#include "platform/Log.h"

namespace platform::sdl {

// SDL_DestroyRenderer frees its textures too, so the cache must be destroyed before the renderer.
TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::Get(const PicturePtr& picture) {
  if (!picture) return nullptr;
  auto it = entries_.find(picture.get());
  // The address may belong to a new picture once the old one is gone.
  if (it != entries_.end() && it->second.owner.expired()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) it = entries_.emplace(picture.get(), Entry{picture, Make(*picture)}).first;
  Entry& e = it->second;
  if (e.texture && picture->released) {
    Log::Error("Picture " + picture->name + " was released while it is still shown");
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  return e.texture;
}

SDL_Texture* TextureCache::Make(const Picture& p) {
  const std::string what = "Cannot draw picture " + p.name + ": ";
  if (p.released) {
    Log::Error(what + "its pixels were released");
    return nullptr;
  }
  // The cast makes the product size_t, so large sizes do not overflow int. At 4 bytes per pixel,
  // 100x50 needs exactly 20000 bytes.
  if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<std::size_t>(p.width) * p.height * 4) {
    Log::Error(what + std::to_string(p.width) + "x" + std::to_string(p.height) + " with " +
               std::to_string(p.rgba.size()) + " bytes of pixels");
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
  if (!t || SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4) != 0) {
    Log::Error(what + SDL_GetError());
    if (t) SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Entries hold weak pointers and do not keep pictures alive, so their textures stay until this
// runs or the address is looked up again.
void TextureCache::DropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::sdl
