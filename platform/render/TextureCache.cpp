/*
 * Keeps one GPU copy for each live Texture and hands out its GL name. Find uploads on first use
 * and remembers the outcome; textures that cannot be uploaded share the one white texel made by
 * the constructor. Slots hold weak references, so the cache keeps no Texture alive, and Prune
 * drops the slots of those that are gone.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

void Upload(GLuint id, int width, int height, const Color32* pixels) {
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // This filter needs the full mipmap chain generated below; without it the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace

TextureCache::TextureCache() {
  const Color32 white{255, 255, 255, 255};
  Upload(white_.id(), 1, 1, &white);
}

GLuint TextureCache::Find(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_.id();
  auto it = textures_.find(texture.get());
  // The key is a bare address, which a new Texture may get after the old one died; the stale slot
  // must not answer for it.
  if (it != textures_.end() && it->second.texture.expired()) {
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    Slot slot{texture, nullptr};
    const auto needed = static_cast<size_t>(std::max(texture->width, 0)) *
                        static_cast<size_t>(std::max(texture->height, 0));
    // A 4 x 2 texture needs 8 pixels. With fewer the slot is still stored, without a GPU copy, so
    // pixels filled in later are not noticed.
    if (needed > 0 && texture->pixels.size() >= needed) {
      slot.gpu = std::make_unique<gl::GlTexture>();
      // Pixel rows come from the top; GL's first row is the bottom one.
      std::vector<Color32> flipped(needed);
      const auto row = static_cast<size_t>(texture->width);
      for (size_t y = 0; y < static_cast<size_t>(texture->height); ++y) {
        const size_t from = (static_cast<size_t>(texture->height) - 1 - y) * row;
        std::copy_n(texture->pixels.begin() + static_cast<long>(from), row,
                    flipped.begin() + static_cast<long>(y * row));
      }
      Upload(slot.gpu->id(), texture->width, texture->height, flipped.data());
    }
    it = textures_.emplace(texture.get(), std::move(slot)).first;
  }
  return it->second.gpu ? it->second.gpu->id() : white_.id();
}

void TextureCache::Prune() {
  std::erase_if(textures_, [](const auto& slot) { return slot.second.texture.expired(); });
}

}  // namespace platform
