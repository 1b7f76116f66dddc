#pragma once
// GPU copies of the textures materials show, keyed by the shared Texture
// and let go once it is gone. A texture without its pixels draws as the
// white texture, so the material's colour alone shows.

#include <memory>
#include <unordered_map>

#include "platform/render/Texture.h"
#include "platform/render/gl/GlObject.h"

namespace platform {

class TextureCache {
 public:
  TextureCache();

  // The texture's GL name, uploading it the first time; white for null.
  GLuint Find(const std::shared_ptr<Texture>& texture);
  GLuint white() const { return white_.id(); }
  void Prune();

  size_t size() const { return textures_.size(); }

 private:
  struct Slot {
    std::weak_ptr<Texture> texture;
    std::unique_ptr<gl::GlTexture> gpu;  // null: drawn white
  };

  gl::GlTexture white_;
  std::unordered_map<const Texture*, Slot> textures_;
};

}  // namespace platform
