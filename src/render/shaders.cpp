#include "render/shaders.h"

namespace render::shaders {

// Each draw instance carries `uStride` objects: the mesh is stored that many
// times with a copy number per vertex, and object data (model matrix columns
// and colour, five texels) comes from a float texture. Software rasterisers
// pay per instance, so this keeps thousands of objects cheap there too.
// Shading is flat (one normal per face), so the light is worked out here,
// once per vertex, and the pixels only darken the base of side faces.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aCopy;
layout(location = 2) in vec3 aNormal;
uniform highp sampler2D uInstances;
uniform mat4 uViewProj;
uniform int uBase;
uniform int uStride;
uniform vec3 uLightDir;   // towards the light, normalised
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uGround;
flat out vec4 vColor;
flat out float vSide;
out float vHeight;
const int kPerRow = 204;  // objects per texture row of 1020 texels
void main() {
    int index = uBase + gl_InstanceID * uStride + int(aCopy + 0.5);
    ivec2 at = ivec2((index % kPerRow) * 5, index / kPerRow);
    mat4 model = mat4(texelFetch(uInstances, at, 0), texelFetch(uInstances, at + ivec2(1, 0), 0),
                      texelFetch(uInstances, at + ivec2(2, 0), 0), texelFetch(uInstances, at + ivec2(3, 0), 0));
    vec4 color = texelFetch(uInstances, at + ivec2(4, 0), 0);
    vec4 world = model * vec4(aPos, 1.0);
    // Normals go through the cofactor matrix (the inverse transpose up to scale): right
    // under any scale or shear, and still a direction when one axis is squashed to nothing.
    mat3 m = mat3(model);
    vec3 n = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal);
    n = faceforward(n, world.xyz - uEye, n);
    float diffuse = max(dot(n, uLightDir), 0.0);
    vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
    vColor = vec4(color.rgb * (ambient + vec3(0.62, 0.6014, 0.558) * diffuse), color.a);
    // Side faces darken towards the floor: a cheap ambient occlusion at the base of walls.
    vSide = n.y < 0.5 ? 0.32 : 0.0;
    vHeight = world.y;
    gl_Position = uViewProj * world;
}
)";

const char* const kSceneFragment = R"(#version 300 es
precision highp float;
flat in vec4 vColor;
flat in float vSide;
in float vHeight;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb * (1.0 - vSide * (1.0 - smoothstep(0.0, 0.9, vHeight))), vColor.a);
}
)";

// Flat shapes (planes, discs): most of the screen is floor, so they get a
// program of their own, with the floor's tile pattern per pixel.
const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aCopy;
uniform highp sampler2D uInstances;
uniform mat4 uViewProj;
uniform int uBase;
uniform int uStride;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uGround;
out vec2 vFloor;
flat out vec4 vColor;
flat out float vTiles;
const int kPerRow = 204;
void main() {
    int index = uBase + gl_InstanceID * uStride + int(aCopy + 0.5);
    ivec2 at = ivec2((index % kPerRow) * 5, index / kPerRow);
    mat4 model = mat4(texelFetch(uInstances, at, 0), texelFetch(uInstances, at + ivec2(1, 0), 0),
                      texelFetch(uInstances, at + ivec2(2, 0), 0), texelFetch(uInstances, at + ivec2(3, 0), 0));
    vec4 color = texelFetch(uInstances, at + ivec2(4, 0), 0);
    vec4 world = model * vec4(aPos, 1.0);
    // The shape lies in its local XZ plane: the local Y axis is its normal under any scale.
    vec3 n = normalize(model[1].xyz);
    n = faceforward(n, world.xyz - uEye, n);
    float diffuse = max(dot(n, uLightDir), 0.0);
    vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
    vColor = vec4(color.rgb * (ambient + vec3(0.62, 0.6014, 0.558) * diffuse), color.a);
    // Floors (facing up, at floor height) carry tiles (1); the land below them, mown stripes (2).
    vTiles = n.y > 0.9 ? (model[3].y < 0.05 && model[3].y > -0.01 ? 1.0 : model[3].y <= -0.01 ? 2.0 : 0.0) : 0.0;
    vFloor = world.xz * 0.5;
    gl_Position = uViewProj * world;
}
)";

const char* const kFlatFragment = R"(#version 300 es
precision highp float;
in vec2 vFloor;
flat in vec4 vColor;
flat in float vTiles;
out vec4 fragColor;
void main() {
    // Soft grout lines, faded out where they would shimmer (linear ramps: cheap on a software rasteriser).
    vec2 g = abs(fract(vFloor) - 0.5);
    vec2 d = fwidth(vFloor);
    float w = max(d.x, d.y);
    float grout = clamp((max(g.x, g.y) - 0.46 + w) / (0.03 + 0.5 * w), 0.0, 1.0);
    float tiles = vTiles == 1.0 ? 1.0 : 0.0;
    float k = tiles * clamp((0.25 - w) * 0.6, 0.0, 0.1);
    // Each tile a shade of its own, on a faint checker, so a wide floor reads
    // as laid tiles rather than one flat sheet.
    vec2 tile = floor(vFloor);
    float checker = mod(tile.x + tile.y, 2.0) - 0.5;
    float shade = fract(sin(dot(tile, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    float tone = 1.0 + tiles * (0.1 * checker + 0.05 * shade);
    fragColor = vec4(vColor.rgb * tone * (1.0 - k * grout), vColor.a);
}
)";

// Flat shapes away from the floor (the land outside, raised panels): colour,
// and on the land broad mown stripes so the view past the walls is a lawn.
const char* const kPlainFragment = R"(#version 300 es
precision mediump float;
in vec2 vFloor;
flat in vec4 vColor;
flat in float vTiles;
out vec4 fragColor;
void main() {
    float stripe = vTiles == 2.0 ? (mod(floor(vFloor.x * 0.5), 2.0) - 0.5) * 0.09 : 0.0;
    fragColor = vec4(vColor.rgb * (1.0 + stripe), vColor.a);
}
)";

// Shadow quads are expanded on the CPU: corner (-1..1) and the shadow's data per vertex.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aShadow;  // x, z, radius, darkness
uniform mat4 uViewProj;
uniform float uGroundY;
out vec2 vLocal;
out float vDarkness;
void main() {
    vLocal = aCorner;
    vDarkness = aShadow.w;
    vec3 world = vec3(aShadow.x + aCorner.x * aShadow.z, uGroundY, aShadow.y + aCorner.y * aShadow.z);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vDarkness;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = vDarkness * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.003) discard;
    fragColor = vec4(0.05, 0.05, 0.12, a);
}
)";

const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;  // pixels
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// vShape: box (0, half width, half height, corner radius) with vUv the pixel
// offset from the centre; text (1, threshold, 0, 0) with vUv in the atlas.
// vFill: (ring thickness in pixels or 0, amount, method, 0); methods: 0 none,
// 1 horizontal from the left, 2 vertical from the bottom, 3 radial clockwise from the top.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float alpha;
    if (vShape.x < 0.5) {
        vec2 h = vShape.yz;
        float r = min(vShape.w, min(h.x, h.y));
        vec2 q = abs(vUv) - h + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        alpha = clamp(0.5 - d, 0.0, 1.0);
        if (vFill.x > 0.0) alpha *= clamp(d + vFill.x + 0.5, 0.0, 1.0);
        float method = vFill.z;
        if (method > 0.5) {
            float t;
            if (method < 1.5) t = (vUv.x + h.x) / (2.0 * h.x);
            else if (method < 2.5) t = (h.y - vUv.y) / (2.0 * h.y);
            else t = fract(atan(vUv.x, -vUv.y) / 6.2831853 + 1.0);
            if (t > vFill.y) alpha = 0.0;
        }
    } else {
        float s = texture(uAtlas, vUv).r;
        float w = max(fwidth(s) * 0.75, 0.01);
        alpha = smoothstep(vShape.y - w, vShape.y + w, s);
    }
    float a = vColor.a * alpha;
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace render::shaders
