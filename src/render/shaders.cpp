#include "render/shaders.h"

namespace render::shaders {

// Each draw instance carries `uStride` objects: the mesh is stored that many
// times with a copy number per vertex, and object data (model matrix columns
// and colour, five texels) comes from a float texture. Software rasterisers
// pay per instance, so this keeps thousands of objects cheap there too.
const char* const kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aCopy;
uniform highp sampler2D uInstances;
uniform mat4 uViewProj;
uniform int uBase;
uniform int uStride;
out vec3 vWorld;
out vec4 vColor;
const int kPerRow = 204;  // objects per texture row of 1020 texels
void main() {
    int index = uBase + gl_InstanceID * uStride + int(aCopy + 0.5);
    ivec2 at = ivec2((index % kPerRow) * 5, index / kPerRow);
    mat4 model = mat4(texelFetch(uInstances, at, 0), texelFetch(uInstances, at + ivec2(1, 0), 0),
                      texelFetch(uInstances, at + ivec2(2, 0), 0), texelFetch(uInstances, at + ivec2(3, 0), 0));
    vColor = texelFetch(uInstances, at + ivec2(4, 0), 0);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kSceneFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uLightDir;   // towards the light, normalised
uniform vec3 uEye;
uniform vec3 uSky;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    // Face normal from derivatives: flat facets under any scale, no normal attribute.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, uLightDir), 0.0);
    vec3 ambient = mix(uGround, uSky, 0.5 + 0.5 * n.y);
    vec3 lit = vColor.rgb * (ambient + vec3(1.0, 0.97, 0.9) * diffuse * 0.62);
    if (n.y > 0.9 && vWorld.y < 0.05 && vWorld.y > -0.01) {
        // Floors: metre tiles with soft grout lines, faded out where they would shimmer.
        vec2 g = abs(fract(vWorld.xz * 0.5) - 0.5);
        float w = max(fwidth(vWorld.x), fwidth(vWorld.z)) * 0.5;
        float grout = smoothstep(0.5 - 0.03 - w, 0.5 - w * 0.5, max(g.x, g.y));
        lit *= 1.0 - 0.06 * grout * (1.0 - smoothstep(0.08, 0.25, w));
    } else if (n.y < 0.5) {
        // Side faces darken towards the floor: a cheap ambient occlusion at the base of walls.
        lit *= mix(0.68, 1.0, smoothstep(0.0, 0.9, vWorld.y));
    }
    fragColor = vec4(lit, vColor.a);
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
