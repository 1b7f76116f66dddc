// GL wrappers count what is alive, delete exactly once, and report shaders
// that do not build in one clear line.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/render/gl/GlLiveCounts.h"
#include "platform/render/gl/GlObject.h"
#include "platform/render/gl/GlProgram.h"
#include "tests/support/GlContext.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace platform::gl;
using testing_support::GlContext;
using testing_support::LogCapture;

// Checks that GL handles keep the live counts right through creation, moves and destruction, and
// that a shader program either builds or comes back empty with one logged error. Each test sets up
// its own context first and is skipped where there is none. It then compares counts with a
// baseline taken before its objects exist. The two sources here link with each other, and a
// failing case borrows one of them for the stage it leaves intact.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
out vec3 tint;
void main() { tint = position; gl_Position = vec4(position, 1.0); })";
// The output has to depend on shade: a linker may drop a uniform that has no effect, and looking
// it up would then give -1.
constexpr const char* kFragment = R"(#version 330 core
in vec3 tint;
out vec4 colour;
uniform vec4 shade;
void main() { colour = vec4(tint, 1.0) * shade; })";

TEST(GlObject, LiveCountsFollowEachKindAndMovesDeleteOnce) {
  GlContext gl;
  TC_SKIP_WITHOUT_GL(gl);
  const int total = LiveTotal();
  {
    // A default-constructed handle makes its GL object at once, so these five raise the total by
    // exactly five.
    GlBuffer buffer;
    GlVertexArray vertexArray;
    GlTexture texture;
    GlFramebuffer framebuffer;
    GlRenderbuffer renderbuffer;
    EXPECT_NE(buffer.id(), 0u);
    for (GlKind kind : {GlKind::Buffer, GlKind::VertexArray, GlKind::Texture, GlKind::Framebuffer,
                        GlKind::Renderbuffer}) {
      EXPECT_GE(LiveCount(kind), 1) << static_cast<int>(kind);
    }
    EXPECT_EQ(LiveTotal(), total + 5);

    std::vector<GlBuffer> buffers;
    buffers.push_back(std::move(buffer));  // the moved-from handle owns nothing
    buffers.emplace_back();
    buffers.emplace_back();  // the vector moves its handles as it grows
    EXPECT_EQ(buffer.id(), 0u);
    // Five from the start and two emplaced: moving a handle into the vector, or within it as it
    // grows, changes the owner and not the count.
    EXPECT_EQ(LiveTotal(), total + 7);
    GlBuffer replaced;
    replaced = std::move(buffers.back());  // the one it held is deleted
    // The new handle brought the total to eight; the assignment deleted its buffer and took over
    // another, which makes seven again.
    EXPECT_EQ(LiveTotal(), total + 7);
  }
  EXPECT_EQ(LiveTotal(), total);
}

TEST(GlProgram, BuildsAndFindsItsUniforms) {
  GlContext gl;
  TC_SKIP_WITHOUT_GL(gl);
  LogCapture log;
  const int programs = LiveCount(GlKind::Program);
  {
    GlProgram program = GlProgram::Build("tint", kVertex, kFragment);
    ASSERT_TRUE(program.valid());
    EXPECT_EQ(LiveCount(GlKind::Program), programs + 1);
    EXPECT_GE(program.Uniform("shade"), 0);
    // An unknown name is an answer and not an error: the log must still be empty at the end.
    EXPECT_EQ(program.Uniform("missing"), -1);
    GlProgram moved = std::move(program);
    EXPECT_FALSE(program.valid());
    EXPECT_TRUE(moved.valid());
  }
  EXPECT_EQ(LiveCount(GlKind::Program), programs);
  EXPECT_TRUE(log->ErrorLines().empty());
}

TEST(GlProgram, ShaderThatDoesNotBuildIsOneErrorLineAndAnEmptyProgram) {
  GlContext gl;
  TC_SKIP_WITHOUT_GL(gl);
  struct Case {
    const char* what;
    const char* vertex;
    const char* fragment;
    const char* start;
  };
  const Case cases[] = {
      {"vertex", "#version 330 core\nvoid main() { gl_Position = nothing; }", kFragment,
       "Shader program \"broken\": the vertex shader does not compile: "},
      {"fragment", kVertex, "#version 330 core\nout vec4 c;\nvoid main() { c = 1; oops }",
       "Shader program \"broken\": the fragment shader does not compile: "},
      // Each stage compiles on its own, but the fragment stage has no main.
      {"link", kVertex, "#version 330 core\nout vec4 c;\nvoid helper() { c = vec4(1.0); }",
       "Shader program \"broken\" does not link: "},
  };
  const int programs = LiveCount(GlKind::Program);
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the count of error lines at one.
    LogCapture log;
    GlProgram program = GlProgram::Build("broken", c.vertex, c.fragment);
    EXPECT_FALSE(program.valid()) << c.what;
    EXPECT_EQ(program.Uniform("shade"), -1) << c.what;
    const std::vector<std::string> errors = log->ErrorLines();
    ASSERT_EQ(errors.size(), 1u) << c.what;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(errors[0].rfind(c.start, 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), std::string(c.start).size()) << "GL's own message follows";
  }
  // The link case matters most here: a program object has to exist before linking can fail, and it
  // must be deleted all the same.
  EXPECT_EQ(LiveCount(GlKind::Program), programs);
}

}  // namespace
