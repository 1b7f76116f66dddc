#pragma once
// A linked shader program. A program that does not compile or link is
// reported in one log line naming it, the stage and GL's own message, and
// stays empty: using it draws nothing instead of stopping the game.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace platform::gl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // `name` only labels the log lines.
  static GlProgram Build(std::string_view name, std::string_view vertexSource,
                         std::string_view fragmentSource);

  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  // -1 for a uniform the program does not have (GL ignores it then).
  GLint Uniform(const char* name) const;
  void Use() const { glUseProgram(id_); }

 private:
  explicit GlProgram(GLuint id);
  void Release();

  GLuint id_ = 0;
};

}  // namespace platform::gl
