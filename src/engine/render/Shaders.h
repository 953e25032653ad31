#pragma once
/// GLSL of the renderer. The bodies are written to compile both as GLSL 3.30 core and as GLSL ES 3.00;
/// GlRenderer prepends the version line, a precision line on ES, and the variant's #defines.
namespace shaders {

inline constexpr int kMaxPointLights = 8;

/// Meshes: Diffuse, BumpedDiffuse, BumpedSpecular, Unlit, Transparent (defines BUMP, SPECULAR, UNLIT).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uColor;
uniform vec4 uMainST;   // xy scale, zw offset
uniform vec4 uBumpST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vBumpUV;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUV = aUV * uMainST.xy + uMainST.zw;
  vBumpUV = aUV * uBumpST.xy + uBumpST.zw;
  vColor = aColor * uColor;
  gl_Position = uViewProj * w;
}
)";

/// Shared by the mesh and particle fragment shaders: fog and the sky gradient seen in reflections.
inline constexpr const char* kCommonFragment = R"(
uniform vec3 uCamPos;
uniform vec4 uFogColor;
uniform vec4 uFogParams;  // x mode (0 off, 1 linear, 2 exp, 3 exp2), y density, z start, w end
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
float FogFactor(float d) {
  int mode = int(uFogParams.x + 0.5);
  if (mode == 1) return clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-4), 0.0, 1.0);
  if (mode == 2) return exp(-uFogParams.y * d);
  if (mode == 3) { float k = uFogParams.y * d; return exp(-k * k); }
  return 1.0;
}
vec3 ApplyFog(vec3 c, vec3 world) {
  return mix(uFogColor.rgb, c, FogFactor(length(world - uCamPos)));
}
vec3 SkyGradient(vec3 dir) {
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(clamp(h, 0.0, 1.0)))
                    : mix(uSkyHorizon, uSkyGround, sqrt(clamp(-h, 0.0, 1.0)));
  if (uFogParams.x > 0.5) c = mix(c, uFogColor.rgb, exp(-abs(h) * 9.0) * 0.85);
  return c;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vBumpUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform sampler2D uBumpTex;
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColor;   // colour × intensity; zero when there is no sun
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPos[8];    // xyz, w = range
uniform vec3 uPointColor[8];  // colour × intensity
uniform vec4 uReflect;        // "_ReflectColor"
layout(location = 0) out vec4 fragColor;

vec3 SurfaceNormal() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#ifdef BUMP
  vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(vBumpUV), duv2 = dFdy(vBumpUV);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float m = max(dot(t, t), dot(b, b));
  if (m > 1e-20) {
    float inv = inversesqrt(m);
    vec3 tn = texture(uBumpTex, vBumpUV).xyz * 2.0 - 1.0;
    n = normalize(mat3(t * inv, b * inv, n) * tn);
  }
#endif
  return n;
}

void main() {
  vec4 albedo = texture(uMainTex, vUV) * vColor;
#ifdef UNLIT
  vec3 c = albedo.rgb;
#else
  vec3 n = SurfaceNormal();
  vec3 v = normalize(uCamPos - vWorld);
  vec3 diffuse = uAmbient + uSunColor * max(dot(n, uSunDir), 0.0);
#ifdef SPECULAR
  float gloss = 0.15 + uReflect.a;
  float spec = pow(max(dot(n, normalize(uSunDir + v)), 0.0), 48.0) * length(uSunColor) * gloss;
#endif
  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float range = uPointPos[i].w;
    if (dist >= range) continue;
    vec3 l = d / max(dist, 1e-4);
    float q = dist / range;
    float att = (1.0 - q) * (1.0 - q) / (1.0 + 6.0 * q * q);
    diffuse += uPointColor[i] * (att * max(dot(n, l), 0.0));
#ifdef SPECULAR
    spec += pow(max(dot(n, normalize(l + v)), 0.0), 24.0) * att * length(uPointColor[i]) * (0.3 + 2.5 * uReflect.a);
#endif
  }
  vec3 c = albedo.rgb * diffuse;
#ifdef SPECULAR
  vec3 r = reflect(-v, n);
  float fresnel = 0.35 + 0.65 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
  c = c * (1.0 - uReflect.a * 0.6 * fresnel) + SkyGradient(r) * uReflect.rgb * fresnel * 1.4 + vec3(spec);
#endif
#endif
  fragColor = vec4(ApplyFog(c, vWorld), albedo.a);
}
)";

/// The sky: one triangle over the screen at the far plane; the gradient by view direction.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform sampler2D uMainTex;
uniform float uHasTex;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  vec3 c = SkyGradient(dir);
  if (uHasTex > 0.5) {
    vec2 uv = vec2(atan(dir.x, dir.z) * 0.15915494 + 0.5, clamp(dir.y, 0.0, 1.0));
    c *= texture(uMainTex, uv).rgb;
  }
  fragColor = vec4(c, 1.0);
}
)";

/// Particles and 3D text: camera-facing quads built on the CPU, fogged.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
  vWorld = aPos;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUV) * vColor;
  fragColor = vec4(ApplyFog(c.rgb, vWorld), c.a);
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
