#include "platform/render/ShaderSources.h"

namespace platform::shaders {

std::string Source(const char* body, const char* defines) {
  return std::string("#version 330 core\n") + defines + body;
}

// Instance attributes: the model matrix (3-6), the colour (7) and the
// emission with the glossiness in its fourth place (8). Normals
// go to the world with the model's rotation and the inverse of its scale,
// which is right for every unsheared placement. Sunlight, sky light and fog
// are worked out per vertex, exact for the flat faces the game's meshes
// have: pixels are what a software rasteriser pays for; emission is added
// there too, unlit. Built with TEXTURED (the material has a texture),
// POINT_LIGHTS (point or spot lights are near), FOG and GLOSSY (a Blinn-Phong
// highlight from the sun) defined or not, so pixels pay only for what they
// use. The highlight is per pixel, since a face's corners would miss it, but
// its pixels pay little: the halfway vector comes from the corners (only
// normalised again) and the face's normal is the same all over it.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 colour;
layout(location = 8) in vec4 emission;
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
uniform vec3 cameraPosition;
uniform vec3 towardsSun;
uniform vec3 sunColour;
uniform vec3 skyAmbient;     // lights faces looking up
uniform vec3 groundAmbient;  // ... and down
uniform float fogDensity;    // 0: no fog
out vec3 ambientLit;         // colour lit by the sky
out vec3 sunLit;             // colour lit by the sun, where it is not in shadow
out vec3 shadowPosition;
out float clearness;         // 1 where there is no fog
#ifdef TEXTURED
out vec2 texCoord;
#endif
#ifdef POINT_LIGHTS
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 base;
#endif
#ifdef GLOSSY
out vec3 halfway;
flat out vec3 faceNormal;
flat out vec2 shine;  // strength (0 on faces turned from the sun), exponent
#endif
void main() {
  vec4 world = model * vec4(position, 1.0);
  mat3 m = mat3(model);
  vec3 squares = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (normal / max(squares, vec3(1e-12))));
  ambientLit = colour.rgb * mix(groundAmbient, skyAmbient, n.y * 0.5 + 0.5) + emission.rgb;
  sunLit = colour.rgb * sunColour * max(dot(n, towardsSun), 0.0);
  vec4 s = sunViewProjection * world;
  shadowPosition = s.xyz / s.w * 0.5 + 0.5;
  float d = length(cameraPosition - world.xyz) * fogDensity;
  clearness = exp(-d * d);
#ifdef TEXTURED
  texCoord = uv;
#endif
#ifdef POINT_LIGHTS
  worldPosition = world.xyz;
  worldNormal = n;
  base = colour.rgb;
#endif
#ifdef GLOSSY
  halfway = normalize(normalize(cameraPosition - world.xyz) + towardsSun);
  faceNormal = n;
  // Glossier: a smaller, brighter spot.
  shine = vec2(dot(n, towardsSun) > 0.0 ? emission.a : 0.0, exp2(2.0 + 9.0 * emission.a));
#endif
  gl_Position = viewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 ambientLit;
in vec3 sunLit;
in vec3 shadowPosition;
in float clearness;
uniform sampler2DShadow shadowMap;  // lit outside the map: its border is the far plane
uniform vec3 fogColour;
#ifdef TEXTURED
in vec2 texCoord;
uniform sampler2D albedo;
#endif
#ifdef GLOSSY
in vec3 halfway;
flat in vec3 faceNormal;
flat in vec2 shine;
uniform vec3 sunColour;
#endif
#ifdef POINT_LIGHTS
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 base;
uniform int lightCount;
uniform vec4 lightPositions[8];   // xyz, range
uniform vec4 lightColours[8];     // rgb x intensity, cos of half the spot cone (-2: no cone)
uniform vec4 lightDirections[8];  // spot axis
#endif
out vec4 fragColour;

void main() {
  // Pixels outside the map are lit, and faces turned from the sun get
  // nothing from it: neither need read the map.
  bool facesSun = any(greaterThan(sunLit, vec3(0.0)));
#ifdef GLOSSY
  facesSun = facesSun || shine.x > 0.0;
#endif
  float sunlit = 1.0;
  if (facesSun && all(lessThan(abs(shadowPosition.xy - 0.5), vec2(0.5)))) {
    sunlit = texture(shadowMap, vec3(shadowPosition.xy, min(shadowPosition.z, 1.0)));
  }
  vec3 colour = ambientLit + sunLit * sunlit;
#ifdef POINT_LIGHTS
  vec3 n = normalize(worldNormal);
  for (int i = 0; i < lightCount; ++i) {
    vec3 toLight = lightPositions[i].xyz - worldPosition;
    float distance = length(toLight);
    vec3 l = toLight / max(distance, 1e-4);
    float reach = clamp(1.0 - distance / lightPositions[i].w, 0.0, 1.0);
    float cone = lightColours[i].w < -1.0 ? 1.0
        : smoothstep(lightColours[i].w, mix(lightColours[i].w, 1.0, 0.2),
                     dot(-l, lightDirections[i].xyz));
    colour += base * lightColours[i].rgb * max(dot(n, l), 0.0) * reach * reach * cone;
  }
#endif
#ifdef TEXTURED
  colour *= texture(albedo, texCoord).rgb;
#endif
#ifdef GLOSSY
  if (shine.x > 0.0) {
    float spot = pow(max(dot(faceNormal, normalize(halfway)), 0.0), shine.y);
    colour += sunColour * (shine.x * spot * sunlit);
  }
#endif
#ifdef FOG
  colour = mix(fogColour, colour, clearness);
#endif
  fragColour = vec4(colour, 1.0);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 3) in mat4 model;
uniform mat4 viewProjection;
void main() { gl_Position = viewProjection * model * vec4(position, 1.0); }
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// A grid of kSkyCells x kSkyCells cells over the whole viewport, coloured
// per corner: its pixels pay only for the interpolated colour.
const char* const kSkyVertex = R"(
const int cells = 8;
uniform mat4 inverseViewProjection;
uniform vec3 cameraPosition;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform float exposure;
out vec3 colour;
void main() {
  const int corners[6] = int[](0, 1, 2, 2, 1, 3);
  int cell = gl_VertexID / 6;
  int corner = corners[gl_VertexID % 6];
  vec2 at = vec2(float(cell % cells + (corner & 1)), float(cell / cells + (corner >> 1)));
  vec2 screen = at / float(cells) * 2.0 - 1.0;
  vec4 far = inverseViewProjection * vec4(screen, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - cameraPosition);
  vec3 sky = d.y >= 0.0 ? mix(horizon, zenith, sqrt(d.y))
                        : mix(horizon, ground, clamp(-d.y * 6.0, 0.0, 1.0));
  colour = sky * exposure;
  gl_Position = vec4(screen, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 colour;
out vec4 fragColour;
void main() { fragColour = vec4(colour, 1.0); }
)";

const char* const kFlatVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 viewProjection;
uniform float pointScale;  // pixels per metre at one metre away
uniform float pointSize;   // m
out vec4 tint;
void main() {
  tint = colour;
  gl_Position = viewProjection * vec4(position, 1.0);
  gl_PointSize = clamp(pointSize * pointScale / max(gl_Position.w, 0.1), 1.0, 32.0);
}
)";

const char* const kFlatFragment = R"(
in vec4 tint;
out vec4 fragColour;
void main() { fragColour = tint; }
)";

// The picture's square as a strip of four corners on the ground; each
// corner finds its place in the picture through the view it was drawn from.
const char* const kGroundVertex = R"(
uniform mat4 viewProjection;
uniform mat4 pictureViewProjection;
uniform vec4 square;  // middle x, ground height, middle z, half the side
out vec2 texCoord;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec4 world = vec4(square.x + corner.x * square.w, square.y, square.z + corner.y * square.w, 1.0);
  vec4 p = pictureViewProjection * world;
  texCoord = p.xy / p.w * 0.5 + 0.5;
  gl_Position = viewProjection * world;
}
)";

const char* const kGroundFragment = R"(
in vec2 texCoord;
uniform sampler2D picture;
out vec4 fragColour;
void main() { fragColour = vec4(texture(picture, texCoord).rgb, 1.0); }
)";

const char* const kBlurVertex = R"(
uniform vec4 area;  // x, y, width, height in texture coordinates
out vec2 texCoord;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  texCoord = area.xy + corner * area.zw;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Nine taps, Gaussian weights, `step` texels apart along one axis; the
// samples stay inside the camera's rectangle.
const char* const kBlurFragment = R"(
in vec2 texCoord;
uniform sampler2D source;
uniform vec2 step;
uniform vec4 area;
out vec4 fragColour;
void main() {
  const float weights[5] = float[](0.227, 0.195, 0.122, 0.054, 0.016);
  vec2 low = area.xy;
  vec2 high = area.xy + area.zw;
  vec3 sum = texture(source, texCoord).rgb * weights[0];
  for (int i = 1; i < 5; ++i) {
    sum += texture(source, clamp(texCoord + step * float(i), low, high)).rgb * weights[i];
    sum += texture(source, clamp(texCoord - step * float(i), low, high)).rgb * weights[i];
  }
  fragColour = vec4(sum, 1.0);
}
)";

}  // namespace platform::shaders
