/*
 * Holds the GLSL of every program in pieces and joins them into vertex and fragment sources.
 * `RecipeOf` tells which main part a program uses, whether it needs the lighting code and whether
 * it covers the screen instead of drawing a mesh. `Preamble` opens both stages with the same
 * limits, feature defines and `View` block, so both must be built from the same program and
 * features. Two further questions are answered for deciding whether a picture moves: whether a
 * program's source uses the time, and which property components scale it.
 */
#include "platform/render/gl/ShaderSources.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

// Colours travel as sRGB everywhere outside a lit shader, which decodes them, shades in linear light and encodes its
// result. Uniforms named like material properties are filled from the property block, the material or the shader.

namespace Kelvo::Gl {
namespace {

// The place in the list is the bit in `features`: 0x101 sets bits 0 and 8 and so defines MAIN_MAP
// and SHADOWED. A name moved or inserted shifts the meaning of every bit after it. SOFT_SHADOWED
// has an effect only together with SHADOWED.
constexpr std::string_view FeatureNames[] = {
    "MAIN_MAP", "NORMAL_MAP", "METAL_ROUGH_MAP", "OCCLUSION_MAP", "EMISSION_MAP", "LIGHTMAP",     "CUTOUT",
    "BLENDED",  "SHADOWED",   "SOFT_SHADOWED",   "FOGGED",        "CLIPPED",      "LOCAL_LIGHTS",
};

// In the std140 layout each `vec3` starts at a multiple of 16 bytes and the float after it fills
// the gap: `eye` lies at 192, `time` at 204, `towardsSun` at 208. The C++ struct `ViewUniforms`
// must keep the same order. `sampler2DShadow` has no default precision in this language, so it
// must be given one. The colour curves are polynomial fits in place of powers: 0 and 1 map to
// themselves, and 0.5 decodes to about 0.215.
constexpr std::string_view Prelude = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;

layout(std140) uniform View {
    mat4 viewProjection;
    mat4 inverseViewProjection;
    mat4 worldToShadow;
    vec3 eye;
    float time;
    vec3 towardsSun;
    float shadowStrength;
    vec3 sunColor;
    float shadowNormalOffset;
    vec3 fogColor;
    float shadowTexel;
    vec4 fog; // exponential density, squared density, linear start, 1 / linear length
};

vec3 toLinear(vec3 c) {
    return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
}

vec3 toDisplay(vec3 c) {
    vec3 root = sqrt(max(c, 0.0));
    vec3 fourth = sqrt(root);
    return max(0.662002687 * root + 0.684122060 * fourth - 0.323583601 * sqrt(fourth) - 0.0225411470 * c, 0.0);
}
)";

// A batched mesh carries the index of its transform in `uv3.x`, rounded and clamped to the array.
// The last row of a placement is not needed for the position, so the first number in it carries
// visibility: 0.5 halves the alpha, and below 0.001 all vertices fall on one point and nothing is
// drawn. A shell is pushed out along its normals by `_Push`. Shadow lookups start from a point
// moved along the normal, so that a surface does not shadow itself. `vLocal` keeps the position
// before any transform, for clipping.
constexpr std::string_view SurfaceVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec2 uv0;
layout(location = 4) in vec2 uv1;
layout(location = 5) in vec2 uv3;

uniform mat4 model;
uniform mat3 normalMatrix;
uniform vec4 _MainTex_ST;

out vec3 vPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec2 vUv1;
out vec2 vLocal;
out vec3 vShadow;

#if defined(BATCHED)
uniform mat4 _BATCHED_TRANSFORMS[MAX_BATCHED];
#elif defined(SHELL)
uniform float _Push;
#endif

void main() {
    vColor = color;
    vNormal = normalMatrix * normal;
#ifdef BATCHED
    mat4 placement = _BATCHED_TRANSFORMS[clamp(int(uv3.x + 0.5), 0, MAX_BATCHED - 1)];
    float visibility = placement[0][3];
    vColor.a *= visibility;
    vPosition = (placement * vec4(position, 1.0)).xyz * step(0.001, visibility);
#else
    vPosition = (model * vec4(position, 1.0)).xyz;
#endif
#ifdef SHELL
    vPosition += normalize(vNormal) * _Push;
#endif
#ifdef SHADOWED
    vShadow = (worldToShadow * vec4(vPosition + normalize(vNormal) * shadowNormalOffset, 1.0)).xyz;
#endif
    vUv = uv0 * _MainTex_ST.xy + _MainTex_ST.zw;
    vUv1 = uv1;
    vLocal = position.xy;
    gl_Position = viewProjection * vec4(vPosition, 1.0);
}
)";

// Makes one triangle from the vertex number alone, with no buffers. Vertices 0, 1 and 2 land at
// (-1, -1), (3, -1) and (-1, 3), which covers the viewport, and `vUv` runs from 0 to 1 across the
// visible part. The depth is the far plane's, so a depth test must let equal values pass for it to
// show on a cleared target.
constexpr std::string_view ScreenVertex = R"(
out vec2 vUv;

void main() {
    vUv = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
}
)";

// What a surface's main part can call whatever the features are: without its define, each function
// returns a neutral result or does nothing. `applyFog` multiplies the exponential and the linear
// kind, so zeros in `fog` switch either off. With a linear start of 10 and a length of 40, `fog.w`
// is 0.025, and a point 30 away keeps 1 - 20 * 0.025 = half of its own colour.
constexpr std::string_view SurfaceInputs = R"(
in vec3 vPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec2 vUv1;
in vec2 vLocal;
in vec3 vShadow;
out vec4 result;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
uniform float _Trans;
uniform vec4 _HiColor;
uniform float _Highlight;

vec4 mainTexel() {
#ifdef MAIN_MAP
    return texture(_MainTex, vUv);
#else
    return vec4(1.0);
#endif
}

void cutOut(float alpha) {
#ifdef CUTOUT
    if (alpha < _Cutoff) {
        discard;
    }
#endif
}

vec3 applyFog(vec3 color) {
#ifdef FOGGED
    float away = distance(eye, vPosition);
    float clarity = exp(-fog.x * away - fog.y * away * away) * clamp(1.0 - (away - fog.z) * fog.w, 0.0, 1.0);
    return mix(fogColor, color, clarity);
#else
    return color;
#endif
}
)";

// `shade` adds the sun and the local lights to the indirect light and returns diffuse and specular
// apart, because glass weighs them differently. A light takes three vectors. With a range of 10,
// `place.w` is 0.01; at distance 5 `reach` is 0.75 and the falloff 0.75 * 0.75 / 2, about 0.28,
// while at the range itself it is 0. A cone scale of 0 with an offset of 1 lights all round.
// Points outside the shadow map's square count as lit. `develop` keeps values up to 0.7 and bends
// the rest towards 1: 1.0 becomes 0.85 before encoding.
constexpr std::string_view Lighting = R"(
uniform vec4 ambient; // colour, strength of reflections
uniform sampler2DShadow shadowMap;
uniform int lightCount;
uniform vec4 lights[MAX_LIGHTS * 3]; // position and 1 / range^2; colour and cone scale; direction and cone offset

struct Surface {
    vec3 normal;
    vec3 view;
    vec3 diffuse;
    vec3 specular;
    float roughness;
};

float sunVisibility() {
#ifdef SHADOWED
    vec3 p = vec3(vShadow.xy, min(vShadow.z, 1.0));
#ifdef SOFT_SHADOWED
    vec3 a = vec3(0.9, 0.35, 0.0) * shadowTexel;
    vec3 b = vec3(-a.y, a.x, 0.0);
    float lit = 0.25 * (texture(shadowMap, p + a) + texture(shadowMap, p - a) +
                        texture(shadowMap, p + b) + texture(shadowMap, p - b));
#else
    float lit = texture(shadowMap, p);
#endif
    vec2 fromCentre = abs(p.xy - 0.5);
    return mix(1.0, lit, shadowStrength * step(max(fromCentre.x, fromCentre.y), 0.5));
#else
    return 1.0;
#endif
}

// GGX, with visibility and Fresnel folded into one factor of the half angle.
void addLight(Surface s, vec3 direction, vec3 color, inout vec3 diffuse, inout vec3 specular) {
    vec3 halfway = normalize(direction + s.view);
    float nh = max(dot(s.normal, halfway), 0.0);
    float lh = dot(direction, halfway);
    float a = s.roughness * s.roughness;
    float d = nh * nh * (a * a - 1.0) + 1.00001;
    vec3 light = color * max(dot(s.normal, direction), 0.0);
    diffuse += light;
    specular += light * min(a * a / (d * d * max(lh * lh, 0.1) * (a * 4.0 + 2.0)), 100.0);
}

// A stand-in for the room: a dark floor, a bright horizon and lamps overhead, which blur with roughness.
float surroundings(vec3 direction, float roughness) {
    float room = mix(0.35, 1.25, smoothstep(-0.15 - roughness, 0.1 + roughness, direction.y));
    float lamps = smoothstep(0.55, 0.7, direction.y) * (1.0 - smoothstep(0.1, 0.2, abs(abs(direction.x) - 0.35)));
    float windows = smoothstep(0.8, 0.9, abs(direction.x)) * smoothstep(-0.25, -0.1, direction.y);
    float gloss = 1.0 - roughness;
    return room + (3.0 * lamps + 2.0 * windows) * gloss * gloss * gloss;
}

float grazing(Surface s) {
    float f = 1.0 - clamp(dot(s.normal, s.view), 0.0, 1.0);
    return f * f * f * f;
}

void shade(Surface s, vec3 indirect, out vec3 diffuse, out vec3 specular) {
    diffuse = indirect * (0.85 + 0.25 * s.normal.y + 0.06 * s.normal.x);
    specular = vec3(0.0);
    addLight(s, towardsSun, sunColor * sunVisibility(), diffuse, specular);
#ifdef LOCAL_LIGHTS
    for (int i = 0; i < lightCount; i++) {
        vec4 place = lights[i * 3];
        vec4 color = lights[i * 3 + 1];
        vec4 axis = lights[i * 3 + 2];
        vec3 offset = place.xyz - vPosition;
        float squared = max(dot(offset, offset), 1e-6);
        vec3 direction = offset * inversesqrt(squared);
        float reach = clamp(1.0 - squared * place.w, 0.0, 1.0);
        float cone = clamp(dot(-direction, axis.xyz) * color.w + axis.w, 0.0, 1.0);
        float falloff = reach * reach * cone / (1.0 + 4.0 * squared * place.w);
        addLight(s, direction, color.rgb * falloff, diffuse, specular);
    }
#endif
    float gloss = 1.0 - s.roughness;
    vec3 reflectance = mix(s.specular, max(vec3(gloss * gloss), s.specular), grazing(s));
    float room = surroundings(reflect(-s.view, s.normal), s.roughness);
    diffuse *= s.diffuse;
    specular = specular * s.specular + reflectance * indirect * room * ambient.w;
}

// Leaves ordinary colours alone and rolls highlights off instead of clipping them.
vec3 develop(vec3 light) {
    vec3 excess = max(light - 0.7, 0.0);
    return toDisplay(min(light, 0.7) + 0.3 * excess / (0.3 + excess));
}
)";

// Textures are decoded to linear light only where they hold colour; roughness comes from green and
// metalness from blue. The normal map needs no tangents in the mesh, as they are derived from how
// position and `vUv` change between neighbouring pixels. A lightmap replaces the ambient light and
// is doubled, so that it can brighten beyond 1. The floor of 0.08 on roughness keeps highlights
// from shrinking to a point. In the blended variant the colour is divided by alpha, so that a
// blend which multiplies by alpha brings the shine back at full strength.
constexpr std::string_view LitFragment = R"(
uniform float _Metallic;
uniform float _Roughness;
uniform sampler2D _MetalRoughMap;
uniform sampler2D _NormalMap;
uniform float _NormalScale;
uniform sampler2D _OcclusionMap;
uniform float _OcclusionStrength;
uniform float _OcclusionChannel;
uniform sampler2D _EmissionMap;
uniform vec4 _EmissionColor;
uniform vec4 _EColor;
uniform sampler2D lightmap;

vec3 surfaceNormal() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#ifdef NORMAL_MAP
    vec3 acrossY = cross(dFdy(vPosition), n);
    vec3 acrossX = cross(n, dFdx(vPosition));
    vec3 tangent = acrossY * dFdx(vUv.x) + acrossX * dFdy(vUv.x);
    vec3 bitangent = acrossY * dFdx(vUv.y) + acrossX * dFdy(vUv.y);
    float scale = sign(dot(dFdx(vPosition), acrossY)) *
                  inversesqrt(max(max(dot(tangent, tangent), dot(bitangent, bitangent)), 1e-30));
    vec3 bump = texture(_NormalMap, vUv).xyz * 2.0 - 1.0;
    n = normalize((tangent * bump.x + bitangent * bump.y) * scale * _NormalScale + n * bump.z);
#endif
    return n;
}

void main() {
    vec4 base = mainTexel() * _Color * vColor;
    cutOut(base.a);
    vec3 albedo = toLinear(base.rgb);
    vec2 roughMetal = vec2(_Roughness, _Metallic);
#ifdef METAL_ROUGH_MAP
    roughMetal *= texture(_MetalRoughMap, vUv).gb;
#endif
    vec3 indirect = ambient.rgb;
#ifdef LIGHTMAP
    indirect = 2.0 * toLinear(texture(lightmap, vUv1).rgb);
#endif
#ifdef OCCLUSION_MAP
    indirect *= mix(1.0, texture(_OcclusionMap, mix(vUv, vUv1, _OcclusionChannel)).r, _OcclusionStrength);
#endif
    vec3 glow = toLinear(_EmissionColor.rgb);
#ifdef EMISSION_MAP
    glow *= toLinear(texture(_EmissionMap, vUv).rgb);
#endif
    glow += 0.15 * toLinear(_EColor.rgb);

    Surface s = Surface(surfaceNormal(), normalize(eye - vPosition), albedo * (1.0 - roughMetal.y),
                        mix(vec3(0.04), albedo, roughMetal.y), max(roughMetal.x, 0.08));
    vec3 diffuse;
    vec3 specular;
    shade(s, indirect, diffuse, specular);
    vec3 highlight = _HiColor.rgb * _Highlight;
#ifdef BLENDED
    // Glass keeps its reflections however clear it is, and thickens towards its outline.
    float gloss = (1.0 - s.roughness) * min(base.a * 20.0, 1.0);
    float body = mix(base.a, 1.0, 0.6 * gloss * grazing(s));
    vec3 shine = specular * mix(body, 1.0, gloss);
    // Lit, it glows across its face and thickens only at its very outline, where it is seen edge on: what it holds
    // stays in sight through its face, and near its sides too, where a printed label leaves only those to see it by.
    float alpha = min(body + dot(shine, vec3(0.33)) + _Highlight * pow(1.0 - abs(dot(s.normal, s.view)), 6.0), 1.0);
    vec3 color = develop(((diffuse + glow) * body + shine) / max(alpha, 1e-3));
    result = vec4(applyFog(color) + highlight, alpha * _Trans);
#else
    result = vec4(applyFog(develop(diffuse + specular + glow)) + highlight, _Trans);
#endif
}
)";

// Colours stay in sRGB here because nothing is lit. A glyph takes only its alpha from the texture,
// and a particle without one becomes a round spot that fades to nothing at half the quad's width.
// The clip rectangle holds its lower corner in `xy` and its upper one in `zw`, in the mesh's own
// coordinates. With a softness of 10, a point 5 inside the nearest edge keeps half its alpha, and
// one outside keeps none. An unblended variant loses that alpha again and leaves only `_Trans`.
constexpr std::string_view UnlitFragment = R"(
uniform vec4 _ClipRect;
uniform vec4 _ClipSoftness;

void main() {
    vec4 texel = mainTexel();
#if defined(GLYPH)
    texel.rgb = vec3(1.0);
#elif defined(PARTICLE) && !defined(MAIN_MAP)
    texel.a = 1.0 - smoothstep(0.0, 0.5, distance(vUv, vec2(0.5)));
#endif
    vec4 color = texel * _Color * vColor;
    cutOut(color.a);
#ifdef CLIPPED
    vec2 inside = min(vLocal - _ClipRect.xy, _ClipRect.zw - vLocal) / max(_ClipSoftness.xy, 1e-5);
    color.a *= clamp(min(inside.x, inside.y), 0.0, 1.0);
#endif
#ifndef BLENDED
    color.a = 1.0;
#endif
    result = vec4(applyFog(color.rgb) + _HiColor.rgb * _Highlight, color.a * _Trans);
}
)";

// `rim` is 0 where the surface faces the eye and 1 at the silhouette, which takes the alpha from
// 0.125 to 0.925 before the scan lines and `_Color.a`. The texture is looked up by the normal's
// direction and not by `vUv`. The scan lines rise by 5 / 500 = 0.01 units of height for each unit
// of time, a speed that no property changes.
constexpr std::string_view HologramFragment = R"(
void main() {
    vec3 normal = normalize(vNormal);
    float rim = 1.0 - abs(dot(normal, normalize(eye - vPosition)));
    float scan = 0.85 + 0.15 * sin(vPosition.y * 500.0 - time * 5.0);
    vec3 color = _Color.rgb;
#ifdef MAIN_MAP
    color *= texture(_MainTex, normal.xy * 0.5 + 0.5).rgb;
#endif
    // Read as an outline, not as a copy of the thing: the faces that look at the eye are a faint veil of plain deep
    // blue, and only where the surface turns away toward the silhouette does it glow light, with its texture.
    vec3 veil = vec3(0.1, 0.35, 1.0);
    result = vec4(mix(veil, color + 0.4 * rim * rim, rim) + _HiColor.rgb * _Highlight,
                  (0.125 + 0.8 * rim * rim * rim) * scan * _Color.a);
}
)";

// Layers are ordered from the bottom up, three vectors each, and at least one is needed. Layer `i`
// fades in around the top of the one below, which is why the loop reads `_Layers[i * 3 - 1].x`.
// Wall pixels above the top layer's height are discarded. Distances are divided by the vessel's
// width, which must not be 0, so patterns keep their proportions. Alpha grows with the depth
// looked through: 0.5 stays 0.5 at depth 1 when clear and becomes 1 - 0.5^4, about 0.94, when
// fully murky. A bubble density of 0.2 fills about one cell in five.
constexpr std::string_view LiquidFragment = R"(
uniform float _LayerCount;
uniform vec4 _Layers[MAX_LAYERS * 3]; // colour; murk colour; top height, murkiness, murk scale, bubbles
uniform vec4 _Vessel;                 // centre, width
uniform vec4 _Waves;                  // coarse and fine turbulence, speed, frequency
uniform vec4 _Bubbles;                // density, rise speed, smallest and largest radius
uniform vec4 _BubbleLook;             // brightness, seed
uniform float _IsSurface;

float hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

float clouds(vec3 p) {
    p += 0.8 * sin(p.yzx * 1.7);
    return 0.5 + 0.17 * (sin(p.x) + sin(p.y * 1.3) + sin(p.z * 0.8));
}

// Rising columns of cells, some of which hold a bubble.
float bubbles(vec2 p) {
    float column = floor(p.x);
    p.y -= time * _Bubbles.y * (2.0 + 3.0 * hash(vec3(column, 7.0, _BubbleLook.y)));
    vec3 cell = vec3(floor(p), _BubbleLook.y);
    float radius = mix(_Bubbles.z, _Bubbles.w, hash(cell + 11.0));
    vec2 centre = 0.5 + (0.5 - radius) * (2.0 * vec2(hash(cell + 23.0), hash(cell + 41.0)) - 1.0);
    float d = distance(fract(p), centre) / max(radius, 1e-3);
    return step(hash(cell), _Bubbles.x) * (1.0 - smoothstep(0.85, 1.0, d)) * (0.3 + 0.7 * d * d);
}

// The share of the way across the vessel that the eye looks through the liquid here: where a settled solid lies under a
// clear layer, the eye looking down through the wall reaches the solid's top after a short way near it, and sees the
// solid under the liquid as clearly as it is near, not veiled as much as the far wall seen across the whole vessel.
float shareLookedThrough(int top, vec3 view, float facing) {
    float solid = -1e9;
    for (int i = 0; i < top; i++) {
        vec4 look = _Layers[i * 3 + 2];
        if (look.y >= 0.5 && look.x < vPosition.y) {
            solid = max(solid, look.x);
        }
    }
    if (solid < -1e8 || view.y <= 1e-3) {
        return 1.0;
    }
    float toTheSolid = (vPosition.y - solid) / view.y;
    float across = _Vessel.w * facing / max(1.0 - view.y * view.y, 0.05);
    return clamp(toTheSolid / max(across, 1e-4), 0.0, 1.0);
}

void main() {
    int top = int(_LayerCount) - 1;
    float level = _Layers[top * 3 + 2].x;
    if (_IsSurface < 0.5 && vPosition.y > level) {
        discard;
    }
    vec3 local = (vPosition - _Vessel.xyz) / _Vessel.w;
    vec4 clear = _Layers[0];
    vec4 murk = _Layers[1];
    vec4 look = _Layers[2];
    for (int i = 1; i <= top; i++) {
        float above = smoothstep(-0.008, 0.008, (vPosition.y - _Layers[i * 3 - 1].x) / _Vessel.w);
        clear = mix(clear, _Layers[i * 3], above);
        murk = mix(murk, _Layers[i * 3 + 1], above);
        look = mix(look, _Layers[i * 3 + 2], above);
    }

    vec3 view = normalize(eye - vPosition);
    vec3 normal = normalize(vNormal);
    vec2 across = vec2(dot(local.xz, normalize(vec2(-view.z, view.x) + 1e-5)), local.y);
    if (_IsSurface > 0.5) {
        vec2 phase = local.xz * (10.0 + 60.0 * _Waves.w) + time * _Waves.z * 25.0;
        vec2 slope = _Waves.x * cos(phase) + _Waves.y * cos(phase.yx * 2.3 + phase);
        normal = normalize(vec3(slope.x, sign(view.y), slope.y));
        across = local.xz;
    }

    float cloud = clouds(local * (6.0 + 60.0 * look.z) + time * _Waves.z);
    float facing = abs(dot(normal, view));
    float depth = _IsSurface > 0.5 ? 1.0 : (0.7 + 0.9 * facing) * shareLookedThrough(top, view, facing);
    vec3 color = mix(clear.rgb, murk.rgb * (0.75 + 0.3 * cloud), look.y);
    float alpha = 1.0 - pow(1.0 - min(mix(clear.a, murk.a, look.y), 0.999), depth * (1.0 + 3.0 * look.y));

    // Light passes through a clear liquid, so that its far side is not in the dark.
    Surface s = Surface(normal, view, toLinear(color), vec3(0.03), mix(0.12, 0.8, look.y));
    vec3 diffuse;
    vec3 specular;
    shade(s, ambient.rgb, diffuse, specular);
    diffuse = mix(diffuse, s.diffuse * (ambient.rgb + 0.45 * sunColor), 0.6 * (1.0 - look.y));
    // A powder or a cloud scatters the light through itself, so that its sides that look away from the sun are lit
    // too: a white solid reads as white, not as the grey of a white wall in shadow.
    diffuse = mix(diffuse, max(diffuse, s.diffuse * (ambient.rgb + sunColor)), look.y);

    float meniscus = _IsSurface > 0.5 ? 0.06 : 0.3 * smoothstep(-0.025, 0.0, (vPosition.y - level) / _Vessel.w);
    float froth = max(bubbles(across * 7.0) * look.w * _BubbleLook.x, meniscus * min(alpha * 8.0, 1.0));
    result = vec4(applyFog(mix(develop(diffuse + specular), vec3(1.0), froth)), mix(alpha, 1.0, froth));
}
)";

// One flat colour with no light or fog, for the mesh that the SHELL define swells in the vertex
// stage.
constexpr std::string_view ShellFragment = R"(
void main() {
    result = vec4(_HiColor.rgb, 1.0);
}
)";

// Here the alpha test is what counts, so that cut-out holes leave no depth behind. Without CUTOUT
// every pixel is kept. The colour goes nowhere when the target is a shadow map, which has no
// colour output.
constexpr std::string_view DepthFragment = R"(
void main() {
    cutOut(mainTexel().a * _Color.a);
    result = vec4(1.0);
}
)";

// Takes the place of `SurfaceInputs` for programs that cover the screen. They have no position,
// normal or `_Color`, so their main parts cannot call `cutOut` or `applyFog`.
constexpr std::string_view ScreenInputs = R"(
in vec2 vUv;
out vec4 result;
uniform sampler2D _MainTex;
)";

// Finds the direction through each pixel by taking a point inside the view volume back to the
// world and subtracting the eye. A picture of the sky is read by compass angle and height: looking
// level along +z reads its middle. It is read at level 0 because the angle jumps where the
// picture's ends meet, and an automatic choice of level would show a seam there.
constexpr std::string_view SkyFragment = R"(
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;

void main() {
    vec4 far = inverseViewProjection * vec4(vUv * 2.0 - 1.0, 0.5, 1.0);
    vec3 direction = normalize(far.xyz / far.w - eye);
#ifdef MAIN_MAP
    vec2 angles = vec2(atan(direction.x, direction.z) / 6.2831853, asin(direction.y) / 3.1415927);
    result = vec4(textureLod(_MainTex, angles + 0.5, 0.0).rgb, 1.0);
#else
    vec3 sky = mix(_HorizonColor.rgb, _SkyColor.rgb, smoothstep(0.0, 0.6, direction.y));
    float sun = smoothstep(0.998, 0.9995, dot(direction, towardsSun));
    result = vec4(mix(sky + sun * sunColor, _GroundColor.rgb, smoothstep(0.0, 0.08, -direction.y)), 1.0);
#endif
}
)";

constexpr std::string_view CopyFragment = R"(
void main() {
    result = texture(_MainTex, vUv);
}
)";

constexpr std::string_view BlurFragment = R"(
uniform vec4 _Parameter;

void main() {
    vec2 stride = AXIS * _Parameter.x / vec2(textureSize(_MainTex, 0));
    result = 0.375 * texture(_MainTex, vUv) +
             0.25 * (texture(_MainTex, vUv + stride) + texture(_MainTex, vUv - stride)) +
             0.0625 * (texture(_MainTex, vUv + 2.0 * stride) + texture(_MainTex, vUv - 2.0 * stride));
}
)";

// The effect is 0 in the middle of the screen and grows outwards: with a `_Mask` of 1 it is full
// at the middle of each edge. There the picture is shifted by at most 0.03 times the strength and
// replaced by the blurred one. Time enters only through `drift`, multiplied by the speed.
constexpr std::string_view DistortionFragment = R"(
uniform vec4 Parameter1; // strength, speed, scale, colour shift
uniform float _Mask;
uniform sampler2D _DistortionMap;
uniform sampler2D _ColorMap;
uniform sampler2D _BlurredBuffer;

void main() {
    float mask = clamp(distance(vUv, vec2(0.5)) * 2.0 * _Mask, 0.0, 1.0);
    vec2 drift = vUv * Parameter1.z + time * Parameter1.y * 0.1;
    vec2 wobble = texture(_DistortionMap, drift).rg * sin(drift.yx * 12.0);
    vec2 uv = vUv + wobble * 0.03 * Parameter1.x * mask;
    vec3 color = mix(texture(_MainTex, uv).rgb, texture(_BlurredBuffer, uv).rgb, mask);
    result = vec4(mix(color, color * texture(_ColorMap, drift).rgb, clamp(Parameter1.w, 0.0, 1.0) * mask), 1.0);
}
)";

// Says how a program's sources are put together. `Main` holds the fragment stage's `main`. `IsLit`
// and `CoversScreen` do not go together, as the lighting code reads `vPosition` and `vShadow`,
// which only a surface has.
struct Recipe {
    std::string_view Main;
    // Goes after `#define` as it stands, so it may be a bare name or a name with its value, such
    // as `AXIS vec2(1, 0)`.
    std::string_view Define = {};
    bool IsLit = false;
    bool CoversScreen = false;
};

Recipe RecipeOf(ShaderProgram program) {
    switch (program) {
    case ShaderProgram::Lit:
        return {.Main = LitFragment, .IsLit = true};
    case ShaderProgram::Unlit:
        return {.Main = UnlitFragment};
    case ShaderProgram::Glyph:
        return {.Main = UnlitFragment, .Define = "GLYPH"};
    case ShaderProgram::Particle:
        return {.Main = UnlitFragment, .Define = "PARTICLE"};
    case ShaderProgram::BatchedUnlit:
        return {.Main = UnlitFragment, .Define = "BATCHED"};
    case ShaderProgram::Hologram:
        return {.Main = HologramFragment};
    case ShaderProgram::Liquid:
        return {.Main = LiquidFragment, .IsLit = true};
    case ShaderProgram::Shell:
        return {.Main = ShellFragment, .Define = "SHELL"};
    case ShaderProgram::Depth:
        return {.Main = DepthFragment};
    case ShaderProgram::Sky:
        return {.Main = SkyFragment, .CoversScreen = true};
    case ShaderProgram::Copy:
        return {.Main = CopyFragment, .CoversScreen = true};
    case ShaderProgram::BlurHorizontal:
        return {.Main = BlurFragment, .Define = "AXIS vec2(1, 0)", .CoversScreen = true};
    case ShaderProgram::BlurVertical:
        return {.Main = BlurFragment, .Define = "AXIS vec2(0, 1)", .CoversScreen = true};
    case ShaderProgram::Distortion:
        return {.Main = DistortionFragment, .CoversScreen = true};
    }
    // Reached by a value that no case names. The empty recipe has no `main` for the fragment
    // stage, so such a program cannot be built.
    return {};
}

std::string Preamble(const Recipe& recipe, uint32_t features) {
    // The version must be the very first line of a GLSL ES source. The limits come from the C++
    // constants, so that the arrays in the shaders have the sizes that the C++ side counts with.
    auto source = fmt::format("#version 300 es\n#define MAX_LIGHTS {}\n#define MAX_LAYERS {}\n#define MAX_BATCHED {}\n",
                              MaxLocalLights, MaxLiquidLayers, MaxBatchedTransforms);
    if (!recipe.Define.empty()) {
        source += fmt::format("#define {}\n", recipe.Define);
    }
    // Bits beyond the list are ignored.
    for (size_t bit = 0; bit < std::size(FeatureNames); bit++) {
        if (features & (1u << bit)) {
            source += fmt::format("#define {}\n", FeatureNames[bit]);
        }
    }
    // The prelude comes after the defines and before any code that uses the `View` block.
    return source.append(Prelude);
}

/// Whether the source uses the view's `time`, which the prelude declares for every program.
bool NamesTime(std::string_view source) {
    // The cast matters: `isalnum` is undefined for a negative `char`.
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    for (size_t at = source.find("time"); at != std::string_view::npos; at = source.find("time", at + 1)) {
        // Only the whole word counts, so `lifetime` and `timeScale` do not match; the 4 is the
        // length of `time`. Comments in a shader are searched too, so the word in one counts as a
        // use.
        if ((at == 0 || !isNamePart(source[at - 1])) && (at + 4 == source.size() || !isNamePart(source[at + 4]))) {
            return true;
        }
    }
    return false;
}

} // namespace

// Such a program takes no mesh: its vertex stage makes its own triangle from three vertex numbers.
bool CoversViewport(ShaderProgram program) {
    return RecipeOf(program).CoversScreen;
}

bool ReadsTime(ShaderProgram program) {
    // Asked of every draw of every frame, where the sources are long: each program's answer is found once.
    static const auto answers = [] {
        // The size takes `Distortion` as the last program. One added after it would have no place
        // here, and `at` below would throw for it.
        std::array<bool, static_cast<size_t>(ShaderProgram::Distortion) + 1> found{};
        for (size_t index = 0; index < found.size(); index++) {
            const Recipe recipe = RecipeOf(static_cast<ShaderProgram>(index));
            // The same pieces that the two sources are joined from, but without the prelude, whose
            // declaration of `time` would make every answer true. Features are not looked at: a
            // use inside an `#ifdef` counts for all variants.
            const std::string_view pieces[] = {recipe.CoversScreen ? ScreenVertex : SurfaceVertex,
                                               recipe.CoversScreen ? ScreenInputs : SurfaceInputs,
                                               recipe.IsLit ? Lighting : "", recipe.Main};
            found[index] = std::ranges::any_of(pieces, NamesTime);
        }
        return found;
    }();
    return answers.at(static_cast<size_t>(program));
}

// Names the property components that multiply the time in a program, counted from 0: `_Waves` and
// 2 is its `z`. When all of them are 0, time drops out of the picture. The names must match the
// uniforms in the sources, and a new use of `time` there needs an entry here.
std::span<const TimeSpeed> TimeSpeedsOf(ShaderProgram program) {
    // Waves, clouds and rising bubbles; the drift of a distortion's colour map.
    static constexpr TimeSpeed Liquid[] = {{"_Waves", 2}, {"_Bubbles", 1}};
    static constexpr TimeSpeed Distortion[] = {{"Parameter1", 1}};
    switch (program) {
    case ShaderProgram::Liquid:
        return Liquid;
    case ShaderProgram::Distortion:
        return Distortion;
    default:
        // An empty answer does not mean that a program stands still: the hologram reads the time
        // at a fixed speed. `ReadsTime` tells the two cases apart.
        return {};
    }
}

std::string VertexSource(ShaderProgram program, uint32_t features) {
    const Recipe recipe = RecipeOf(program);
    return Preamble(recipe, features).append(recipe.CoversScreen ? ScreenVertex : SurfaceVertex);
}

// The order is needed because GLSL wants everything declared before its use: the main part calls
// the lighting, and the lighting reads the inputs. The inputs must be those that the vertex stage
// of the same recipe writes, or the program does not link.
std::string FragmentSource(ShaderProgram program, uint32_t features) {
    const Recipe recipe = RecipeOf(program);
    return Preamble(recipe, features)
        .append(recipe.CoversScreen ? ScreenInputs : SurfaceInputs)
        .append(recipe.IsLit ? Lighting : "")
        .append(recipe.Main);
}

} // namespace Kelvo::Gl
