/*
 * Holds the renderer's GLSL as string constants, a vertex and a fragment body each for meshes,
 * sky, particles with 3D text, and the 2D layer. Several bodies lean on the shared snippets: the
 * mesh and particle vertex shaders call FogFactor and, like the sky's, read uCamPos from
 * kVertexFog, while the mesh and particle fragment shaders take uFogColor from kCommonFragment.
 * Those snippets must therefore precede them in the assembled source. Fog is worked out per vertex
 * and blended per pixel, so the varyings of a pair must agree in name, type and #ifdef.
 */
#pragma once
/// GLSL of the renderer. The bodies are written to compile both as GLSL 3.30 core and as GLSL ES 3.00;
/// GlPrograms prepends the version line, a precision line on ES, and the variant's #defines.
namespace shaders {

// The GLSL below cannot see this constant and spells the 8 out in uPointPos and uPointColor, so
// the sizes must change together, and POINT_LIGHTS, which bounds the loop over those arrays, must
// not exceed it. A light fades to nothing at its range, kept in w: halfway out q is 0.5 and the
// attenuation 0.25 / 2.5 = 0.1. A face side-on to the light has a half-Lambert term of 0.5,
// squared to 0.25.
inline constexpr int kMaxPointLights = 8;

/// Fog by distance from the camera, for the vertex shaders.
inline constexpr const char* kVertexFog = R"(
uniform vec3 uCamPos;
// Every fog mode in one branch-free form: clamp(x·d + y) · 2^(z·d + w·d²) (see FrameUniforms.cpp).
uniform vec4 uFogParams;
float FogFactor(float d) {
  return clamp(uFogParams.x * d + uFogParams.y, 0.0, 1.0) * exp2((uFogParams.z + uFogParams.w * d) * d);
}
)";

/// Meshes: Diffuse, BumpedDiffuse, BumpedSpecular, Unlit, Transparent (defines BUMP, SPECULAR, UNLIT;
/// UNTEXTURED where the material has no texture).
/// Lighting and fog are worked out per vertex (cheap on software rasterisers); with a normal map the sun,
/// and with SPECULAR the highlights and the reflection, per pixel.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aTangent;  // xyz along u, w the handedness of v
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec4 uMainST;   // xy scale, zw offset
uniform vec4 uBumpST;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uPointPos[8];    // xyz, w = range
uniform vec3 uPointColor[8];  // colour × intensity
#ifdef BUMP
out vec3 vWorld;
out vec3 vNormal;
out vec3 vTangent;    // along u, at right angles to the normal; zero where the mesh has no tangents
out vec3 vBitangent;  // along v
out vec2 vBumpUV;
#if POINT_LIGHTS > 0
out vec3 vLight;   // ambient + point lights (the ambient alone, a uniform, without them)
#endif
#endif
#ifndef UNTEXTURED
out vec2 vUV;
#endif
out vec4 vColor;   // vertex colour × material colour (× the light, without a normal map)
out float vFog;    // 1: no fog
vec3 PointLight(vec4 pos, vec3 color, vec3 p, vec3 n) {
  vec3 d = pos.xyz - p;
  float dist = length(d);
  float q = min(dist / pos.w, 1.0);
  float att = (1.0 - q) * (1.0 - q) / (1.0 + 6.0 * q * q);
  // Half-Lambert: low-poly faces turned away still catch some of a street light.
  float ndl = dot(n, d / max(dist, 1e-4)) * 0.5 + 0.5;
  return color * (att * ndl * ndl);
}
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
#ifndef UNTEXTURED
  vUV = aUV * uMainST.xy + uMainST.zw;
#endif
  vColor = aColor * uColor;
#ifdef UNLIT
  vec3 light = vec3(1.0);
#else
  vec3 light = uAmbient;
#ifndef BUMP
  light += uSunColor * max(dot(n, uSunDir), 0.0);
#endif
  // POINT_LIGHTS is fixed per program: a software rasteriser runs both sides of a branch, so the count of
  // lights is chosen when the program is, not tested per vertex. Unused slots carry no colour.
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) light += PointLight(uPointPos[i], uPointColor[i], w.xyz, n);
#endif
#endif
#ifdef BUMP
  vWorld = w.xyz;
  vNormal = n;
  // The tangent frame per vertex: the pixels only blend it (flat and gently curved faces, where that holds).
  vec3 t = mat3(uModel) * aTangent.xyz;
  t -= n * dot(n, t);
  float tl = dot(t, t);
  t = tl > 1e-12 ? t * inversesqrt(tl) : vec3(0.0);
  vTangent = t;
  vBitangent = cross(n, t) * aTangent.w;
  vBumpUV = aUV * uBumpST.xy + uBumpST.zw;
#if POINT_LIGHTS > 0
  vLight = light;
#endif
#else
  vColor.rgb *= light;
#endif
  vFog = FogFactor(length(w.xyz - uCamPos));
  gl_Position = uViewProj * w;
}
)";

/// Uniforms shared by the mesh fragment shaders: fog and the sky colours (seen in wet reflections).
inline constexpr const char* kCommonFragment = R"(
uniform vec3 uCamPos;
uniform vec4 uFogColor;
uniform vec4 uFogParams;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
)";

inline constexpr const char* kMeshFragment = R"(
#ifdef BUMP
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBitangent;
in vec2 vBumpUV;
#if POINT_LIGHTS > 0
in vec3 vLight;
#else
uniform vec3 uAmbient;
#define vLight uAmbient
#endif
#endif
#ifndef UNTEXTURED
in vec2 vUV;
#endif
in vec4 vColor;
in float vFog;
uniform sampler2D uMainTex;
uniform sampler2D uBumpTex;
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColor;   // colour × intensity; zero when there is no sun
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
// From the material's "_ReflectColor" (rgb tints the mirrored sky, a the wetness), per draw (WetLook):
uniform vec3 uGloss;       // strength of the sun's highlight, of the street lights', darkening when wet
uniform vec3 uWetHorizon;  // the mirrored sky at the horizon (through the fog), tinted
uniform vec3 uWetTop;      // the mirrored sky overhead, tinted
layout(location = 0) out vec4 fragColor;

#ifdef SPECULAR
float PointSpecular(vec4 pos, vec3 color, vec3 n, vec3 v) {
  vec3 d = pos.xyz - vWorld;
  float dist = length(d);
  float q = min(dist / pos.w, 1.0);
  float h = max(dot(n, normalize(d / max(dist, 1e-4) + v)), 0.0);
  float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4;
  return h8 * h8 * h8 * (1.0 - q) * (1.0 - q) * length(color);  // h^24 without pow()
}
#endif

void main() {
#ifdef UNTEXTURED
  vec4 albedo = vColor;
#else
  vec4 albedo = texture(uMainTex, vUV) * vColor;
#endif
#ifndef BUMP
  vec3 c = albedo.rgb;
#else
  // Seen from behind, the normal and the bitangent turn over; the tangent stays. Without tangents only the
  // normal map's z counts: the vertex normal.
  vec3 tn = texture(uBumpTex, vBumpUV).xyz * 2.0 - 1.0;
  float side = gl_FrontFacing ? 1.0 : -1.0;
  vec3 n = normalize(tn.x * vTangent + side * (tn.y * vBitangent + tn.z * vNormal));
  vec3 c = albedo.rgb * (vLight + uSunColor * max(dot(n, uSunDir), 0.0));
#ifdef SPECULAR
  vec3 v = normalize(uCamPos - vWorld);
  float h = max(dot(n, normalize(uSunDir + v)), 0.0);
  float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8;
  float spec = h16 * h16 * h16 * uGloss.x;  // h^48
  // Highlights of the two street lights nearest the camera (written out: loops cost dearly per pixel).
#if POINT_LIGHTS > 0
  spec += PointSpecular(uPointPos[0], uPointColor[0], n, v) * uGloss.y;
#endif
#if POINT_LIGHTS > 1
  spec += PointSpecular(uPointPos[1], uPointColor[1], n, v) * uGloss.y;
#endif
  // The wet look: the sky mirrored in the surface, strongest at grazing angles (nothing on a dry surface;
  // worked out either way, as a software rasteriser would run a branch's both sides).
  float nv = dot(n, v);
  float k = 1.0 - max(nv, 0.0);
  float fresnel = 0.35 + 0.65 * k * k * k * k;
  float upward = 2.0 * nv * n.y - v.y;  // reflect(-v, n).y
  vec3 env = mix(uWetHorizon, uWetTop, clamp(upward * 2.0, 0.0, 1.0));
  c = c * (1.0 - uGloss.z * fresnel) + env * fresnel + vec3(spec);
#endif
#endif
  fragColor = vec4(mix(uFogColor.rgb, c, vFog), albedo.a);
}
)";

/// The sky: a grid over the screen at the far plane, its gradient worked out per vertex (the fill stays
/// cheap); a texture, when the material has one, is looked up per pixel.
inline constexpr int kSkyColumns = 4, kSkyRows = 24;
// Needs no vertex attributes: gl_VertexID alone gives cell and corner. Vertex 31 is corner 1 of
// quad 5, so column 1, row 1, cx 1, cy 0, at x = 2/4 · 2 − 1 = 0 and y = 1/24 · 2 − 1 ≈ −0.92.
// Cells count from the bottom left, row by row, as SkyCover numbers them; kColumns and kRows must
// equal kSkyColumns and kSkyRows. With z and w both 1 the sky lies exactly on the far plane. The
// square root turns the gradient quickly near the horizon: a height of 0.25 is already halfway to
// the top colour.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec4 uFogColor;
out vec3 vColor;
out vec2 vUV;
const int kColumns = 4;
const int kRows = 24;
vec3 SkyGradient(vec3 dir) {
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(clamp(h, 0.0, 1.0)))
                    : mix(uSkyHorizon, uSkyGround, sqrt(clamp(-h, 0.0, 1.0)));
  c = mix(c, uFogColor.rgb, exp(-abs(h) * 9.0) * 0.85 * uFogColor.a);
  return c;
}
void main() {
  int quad = gl_VertexID / 6;
  int corner = gl_VertexID - quad * 6;
  // Two triangles per cell: (0,0) (1,0) (1,1), (0,0) (1,1) (0,1).
  int cx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int cy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  int col = quad - (quad / kColumns) * kColumns;
  int row = quad / kColumns;
  vec2 ndc = vec2(float(col + cx) / float(kColumns), float(row + cy) / float(kRows)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  vColor = SkyGradient(dir);
  vUV = vec2(atan(dir.x, dir.z) * 0.15915494 + 0.5, clamp(dir.y, 0.0, 1.0));
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The picture multiplies the gradient rather than replacing it, so the sky colours tint it. Its u
// runs once around the horizon and its v from the horizon to straight up; below the horizon v
// stays at 0, which stretches the picture's edge downward. Alpha is fixed at 1 whatever the
// texture holds.
inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
in vec2 vUV;
uniform sampler2D uMainTex;
uniform float uHasTex;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 c = vColor;
  if (uHasTex > 0.5) c *= texture(uMainTex, vUV).rgb;
  fragColor = vec4(c, 1.0);
}
)";

/// Particles and 3D text: camera-facing quads built on the CPU, fogged.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out float vFog;
void main() {
  vUV = aUV;
  vColor = aColor;
  vFog = FogFactor(length(aPos - uCamPos));
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog changes the colour but not the alpha, so a distant quad takes on the fog's colour and keeps
// its outline and its transparency. A vFog of 0.25 leaves a quarter of the quad's own colour and
// three quarters of the fog's; at 1 there is no fog at all.
inline constexpr const char* kParticleFragment = R"(
in vec2 vUV;
in vec4 vColor;
in float vFog;
uniform sampler2D uMainTex;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUV) * vColor;
  fragColor = vec4(mix(uFogColor.rgb, c.rgb, vFog), c.a);
}
)";

/// The 2D layer: screen-pixel quads (origin top-left).
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program serves both pictures and glyphs, switched by uAlphaOnly. For a glyph the texture's
// rgb is ignored: a coverage of 0.5 under a vertex alpha of 0.8 gives 0.4 in the plain vertex
// colour. A picture is multiplied by the vertex colour in all four channels, so white vertices
// show it unchanged. No fog applies, and the body needs nothing from kCommonFragment.
inline constexpr const char* kOverlayFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform float uAlphaOnly;  // glyph atlases: coverage in the alpha channel, colour from the vertex
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 t = texture(uMainTex, vUV);
  fragColor = uAlphaOnly > 0.5 ? vec4(vColor.rgb, vColor.a * t.a) : t * vColor;
}
)";

}  // namespace shaders
