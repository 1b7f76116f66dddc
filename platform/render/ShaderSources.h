#pragma once
// The GLSL 3.30 sources of the renderer's programs, without their version
// line: Source() puts it first, with the defines of a variant after it.

#include <string>

namespace platform::shaders {

std::string Source(const char* body, const char* defines = "");

// Lit, shadowed, fogged meshes, one instance per object.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The gradient sky behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Unlit coloured geometry in world space: lines and particles.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
// A kept picture of the ground laid back on the ground plane.
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
// One direction of a separable blur over a screen rectangle.
extern const char* const kBlurVertex;
extern const char* const kBlurFragment;

}  // namespace platform::shaders
