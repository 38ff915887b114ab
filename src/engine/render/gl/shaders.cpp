#include "engine/render/gl/shaders.h"

namespace yoink::gl::shaders {

// Sky-to-ground ambient, a hard key light and a wrapped (soft) bounce light: flat, bright
// low-poly shading with readable faces. A faceted mesh (one normal per triangle) is lit once
// per vertex and its triangles take the light flat, the same light for a fraction of the cost
// of lighting every pixel; a SMOOTH mesh is lit per pixel from its interpolated normal.
// Both stages of the mesh programs start with this (after their variant's defines).
const char* const kMeshLighting = R"(
uniform int uLit;
uniform vec3 uMainDir;
uniform vec3 uMainColor;
uniform vec3 uBounceDir;
uniform vec3 uBounceColor;
uniform vec3 uSky;
uniform vec3 uGround;
// What a surface facing `n` (unit length) is lit by, as a factor of its colour.
vec3 lightFacing(vec3 n) {
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float key = max(dot(n, -uMainDir), 0.0);
    float fill = dot(n, -uBounceDir) * 0.5 + 0.5;
    return ambient + uMainColor * key + uBounceColor * (fill * fill);
}
)";

const char* const kMeshSmooth = "#define SMOOTH\n";
const char* const kMeshPatterns = "#define PATTERNS\n";
const char* const kMeshPatternsSmooth = "#define PATTERNS\n#define SMOOTH\n";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aPatternColor;
layout(location = 11) in vec2 aPattern;  // kind (0 none), cell size
uniform mat4 uViewProj;
#ifdef SMOOTH
out vec3 vNormal;
#else
flat out vec3 vLight;
#endif
out vec4 vColor;
out vec3 vMeshPos;
flat out vec4 vPatternColor;
flat out vec2 vPattern;
invariant gl_Position;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 normal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
#ifdef SMOOTH
    vNormal = normal;
#else
    vLight = uLit == 1 ? lightFacing(normalize(normal)) : vec3(1.0);
#endif
    vColor = aColor;
    vMeshPos = aPosition;
    vPatternColor = aPatternColor;
    vPattern = aPattern;
    gl_Position = uViewProj * world;
}
)";

// Patterns are worked out in cells of the mesh's own space, shifted a quarter cell so the flat
// faces of boxes (which sit on whole and half cells) never lie on a boundary. Edges are
// blurred over one pixel's footprint (fwidth) so they do not crawl as the mesh moves.
// Stripes and checks are solid (cut by the surface); dots are drawn on the face's plane.
// Only the PATTERNS variants have that code: a software rasteriser runs a branch's body for
// every pixel whatever the condition, and most meshes are plain.
const char* const kMeshFragment = R"(
#ifdef SMOOTH
in vec3 vNormal;
#else
flat in vec3 vLight;
#endif
in vec4 vColor;
in vec3 vMeshPos;
flat in vec4 vPatternColor;
flat in vec2 vPattern;
out vec4 fragColor;
#ifdef PATTERNS
// +1 on one half of each cell along x, -1 on the other, soft across `w` cells (a pixel).
float square(float x, float w) {
    return clamp((abs(fract(x) - 0.5) - 0.25) * 2.0 / max(w, 1e-4), -1.0, 1.0);
}
// How much of the second colour shows here, 0 to 1; `w` is fwidth(q).
float patternAmount(int kind, vec3 q, vec3 w) {
    if (kind == 1) return 0.5 - 0.5 * square((q.x + q.y) * 0.70710678, (w.x + w.y) * 0.70710678);
    if (kind == 2) return 0.5 - 0.5 * square(q.x, w.x) * square(q.y, w.y) * square(q.z, w.z);
    // Dots lie in the plane the face most nearly is (its normal from the derivatives: faces
    // are flat), so every face gets whole round spots.
    vec3 a = abs(cross(dFdx(vMeshPos), dFdy(vMeshPos)));
    bool alongX = a.x > a.y && a.x > a.z, alongY = !alongX && a.y > a.z;
    vec2 uv = alongX ? q.yz : (alongY ? q.xz : q.xy);
    vec2 uw = alongX ? w.yz : (alongY ? w.xz : w.xy);
    float soft = max(0.5 * length(uw), 1e-4);
    return 1.0 - smoothstep(0.3 - soft, 0.3 + soft, length(fract(uv) - 0.5));
}
#endif
void main() {
    vec4 base = vColor;
#ifdef PATTERNS
    // `kind` is flat (one per triangle), so the derivatives inside are taken in step.
    int kind = int(vPattern.x + 0.5);
    if (kind != 0) {
        vec3 q = vMeshPos / max(vPattern.y, 1e-3) + 0.25;
        base = mix(base, vPatternColor, patternAmount(kind, q, fwidth(q)));
    }
#endif
    vec3 c = base.rgb;
#ifdef SMOOTH
    if (uLit == 1) c *= lightFacing(normalize(vNormal));
#else
    c *= vLight;
#endif
    fragColor = vec4(min(c, vec3(1.0)), base.a);
}
)";

const char* const kMaskFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Glyphs take their coverage from the atlas, in a variant of their own (GLYPHS): plain
// triangles, most of the pixels, would pay for a filtered read if one program chose per pixel.
const char* const kSpriteGlyphs = "#define GLYPHS\n";
const char* const kSpriteFragment = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef GLYPHS
    float coverage = texture(uAtlas, vUv).r;
#else
    float coverage = 1.0;
#endif
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

const char* const kFullscreenVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The outline finds each pixel's nearest mask pixel within `uWidth` in two passes of 2r + 1
// reads each rather than one of (2r + 1)^2 (a close object's ring once covered the screen):
// first, per pixel, the nearest mask pixel along its row (r + 1 when none: beyond reach), then
// down the column the least dx^2 + dy^2. Reads past the target's edge read the edge.
const char* const kOutlineRowsFragment = R"(
uniform sampler2D uMask;
uniform float uWidth;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    int lastX = textureSize(uMask, 0).x - 1;
    int r = int(ceil(uWidth));
    int best = r + 1;
    for (int dx = -r; dx <= r; ++dx) {
        if (abs(dx) < best && texelFetch(uMask, ivec2(clamp(p.x + dx, 0, lastX), p.y), 0).r > 0.5) best = abs(dx);
    }
    fragColor = vec4(float(best) / 255.0, 0.0, 0.0, 1.0);
}
)";

// Pixels outside the mask within `uWidth` of it take the colour, with a soft outer edge.
const char* const kOutlineFragment = R"(
uniform sampler2D uMask;
uniform sampler2D uRows;
uniform vec4 uColor;
uniform float uWidth;
out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    if (texelFetch(uMask, p, 0).r > 0.5) discard;
    int lastY = textureSize(uMask, 0).y - 1;
    int r = int(ceil(uWidth));
    float reach = (uWidth + 0.5) * (uWidth + 0.5);
    float best = reach + 1.0;
    for (int dy = -r; dy <= r; ++dy) {
        int dx = int(texelFetch(uRows, ivec2(p.x, clamp(p.y + dy, 0, lastY)), 0).r * 255.0 + 0.5);
        if (dx <= r) best = min(best, float(dx * dx + dy * dy));
    }
    if (best > reach) discard;
    float a = clamp(uWidth + 0.5 - sqrt(best), 0.0, 1.0);
    fragColor = vec4(uColor.rgb, uColor.a * a);
}
)";

}  // namespace yoink::gl::shaders
