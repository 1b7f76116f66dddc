/*
 * Compiles and links a vertex and a fragment shader into a program that its GlProgram owns. Build
 * logs each failure with GL's own message and returns an empty GlProgram instead of throwing.
 * Ownership moves with the id, where 0 means nothing is owned, so the live count changes only when
 * a linked program is wrapped or released.
 */
#include "platform/render/gl/GlProgram.h"

#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/gl/GlLiveCounts.h"

namespace platform::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL's length includes the closing zero; at least one zeroed char keeps the text terminated when
  // there is no log.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  std::string message(text.data());
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// A compiled shader of one stage, or 0 after an error line.
GLuint Compile(std::string_view program, GLenum stage, std::string_view source) {
  GLuint shader = glCreateShader(stage);
  const GLchar* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  // The length is passed because a string_view need not end in a zero.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
  log::Error("Shader program \"" + std::string(program) + "\": the " + stageName +
             " shader does not compile: " + InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::GlProgram(GLuint id) : id_(id) {
  NoteCreated(GlKind::Program);
}

GlProgram::~GlProgram() {
  Release();
}

// The source is left with 0, so its destructor deletes nothing and the count stays right.
GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void GlProgram::Release() {
  if (id_ == 0) return;
  glDeleteProgram(id_);
  NoteDeleted(GlKind::Program);
  id_ = 0;
}

GlProgram GlProgram::Build(std::string_view name, std::string_view vertexSource,
                           std::string_view fragmentSource) {
  GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so one run reports the errors of both.
  // glDeleteShader ignores 0, so the failed one needs no check.
  if (vertex == 0 || fragment == 0) {
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return GlProgram();
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The program keeps what it linked; the shaders are not needed any more.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    log::Error("Shader program \"" + std::string(name) +
               "\" does not link: " + InfoLog(program, true));
    // The program was not yet counted, so it is deleted directly rather than through Release.
    glDeleteProgram(program);
    return GlProgram();
  }
  return GlProgram(program);
}

// GL ignores uniform values set at location -1, the answer for an empty program and for names that
// are not active uniforms.
GLint GlProgram::Uniform(const char* name) const {
  return id_ == 0 ? -1 : glGetUniformLocation(id_, name);
}

}  // namespace platform::gl
