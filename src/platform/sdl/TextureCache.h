#pragma once
// Textures of pictures, made on first draw and kept while the picture lives. A picture that
// cannot become a texture (released pixels, a byte count that does not match its size, a size
// the renderer refuses) logs one error naming it and then draws nothing.
#include <SDL.h>

#include <memory>
#include <unordered_map>

#include "platform/Resources.h"

namespace platform::sdl {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  SDL_Texture* Get(const PicturePtr& picture);  // nullptr: draw nothing
  void DropUnused();                            // frees textures of pictures that are gone
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Picture> owner;
    SDL_Texture* texture = nullptr;  // nullptr once it failed
  };
  SDL_Texture* Make(const Picture& picture);
  SDL_Renderer* renderer_;
  std::unordered_map<const Picture*, Entry> entries_;
};

}  // namespace platform::sdl
