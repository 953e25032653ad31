/*
 * Turns shader source text into linked programs and hands out pointers to them. Build joins the
 * version header, the defines and the source, then runs CompileStage, Link and FindUniforms; Init
 * uses it for the four fixed programs and Lit for variants on demand. The programs_ list owns the
 * results, while the named members and variant slots merely point into it. That lets a failed
 * variant share the unlit program without a double delete.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/render/Shaders.h"
#include "platform/Log.h"

namespace {

// Indexed by the variant number that VariantFor returns, so the two have to change together.
constexpr int kLightsOfVariant[kLightVariants] = {0, 2, 4, 8};

bool StartsWith(const char* s, const char* prefix) { return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

// Returns 0 with `error` set on failure, after deleting the shader object, so the caller has
// nothing to release.
GLuint CompileStage(GLenum stage, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Takes over both shaders whether or not linking works. Deleting an attached shader just marks it;
// GL frees it once the program it is attached to is gone.
GLuint Link(GLuint v, GLuint f, std::string& error) {
  GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  glLinkProgram(id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok) return id;
  char log[2048] = {};
  glGetProgramInfoLog(id, sizeof log, nullptr, log);
  error = std::string("shader link: ") + log;
  glDeleteProgram(id);
  return 0;
}

// GL reports -1 for a name the linked program does not use, including one the shader compiler
// dropped. The renderer tests for that before setting optional uniforms.
void FindUniforms(GlProgram& p) {
  const GLuint id = p.id;
  auto u = [id](const char* n) { return glGetUniformLocation(id, n); };
  p.uModel = u("uModel");
  p.uViewProj = u("uViewProj");
  p.uNormalMat = u("uNormalMat");
  p.uColor = u("uColor");
  p.uMainST = u("uMainST");
  p.uBumpST = u("uBumpST");
  p.uMainTex = u("uMainTex");
  p.uBumpTex = u("uBumpTex");
  p.uSunDir = u("uSunDir");
  p.uSunColor = u("uSunColor");
  p.uAmbient = u("uAmbient");
  p.uPointPos = u("uPointPos");
  p.uPointColor = u("uPointColor");
  p.uGloss = u("uGloss");
  p.uWetHorizon = u("uWetHorizon");
  p.uWetTop = u("uWetTop");
  p.uCamPos = u("uCamPos");
  p.uFogColor = u("uFogColor");
  p.uFogParams = u("uFogParams");
  p.uSkyTop = u("uSkyTop");
  p.uSkyHorizon = u("uSkyHorizon");
  p.uSkyGround = u("uSkyGround");
  p.uInvViewProj = u("uInvViewProj");
  p.uHasTex = u("uHasTex");
  p.uScreen = u("uScreen");
  p.uAlphaOnly = u("uAlphaOnly");
}

}  // namespace

GlPrograms::~GlPrograms() {
  for (const auto& p : programs_)
    if (p->id) glDeleteProgram(p->id);
}

GlProgram* GlPrograms::Build(const char* vs, const char* fs, const std::string& defines, bool common,
                             std::string& error) {
  // The order matters: GLSL wants #version ahead of other code, and the defines must precede the
  // code that tests them.
  const std::string vsrc = head_ + defines + shaders::kVertexFog + vs;
  const std::string fsrc = head_ + defines + (common ? shaders::kCommonFragment : "") + fs;
  GLuint v = CompileStage(GL_VERTEX_SHADER, vsrc, error);
  if (!v) return nullptr;
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fsrc, error);
  if (!f) {
    glDeleteShader(v);
    return nullptr;
  }
  const GLuint id = Link(v, f, error);
  if (!id) return nullptr;
  auto p = std::make_unique<GlProgram>();
  p->id = id;
  FindUniforms(*p);
  // glUniform1i acts on the program in use, so it is bound here. The texture units are set once
  // for the program's life: 0 for the main texture, 1 for the normal map, matching the units
  // DrawItems binds.
  glUseProgram(id);
  if (p->uMainTex >= 0) glUniform1i(p->uMainTex, 0);
  if (p->uBumpTex >= 0) glUniform1i(p->uBumpTex, 1);
  // The list holds unique_ptrs, so its growth moves the pointers and not the programs; addresses
  // handed out earlier stay valid.
  programs_.push_back(std::move(p));
  return programs_.back().get();
}

bool GlPrograms::Init(std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // OpenGL ES contexts start their version string with this prefix. A null string counts as
  // desktop GL.
  const bool es = StartsWith(version, "OpenGL ES");
  head_ = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  if (!(unlit_ = Build(shaders::kMeshVertex, shaders::kMeshFragment, "#define UNLIT\n#define POINT_LIGHTS 0\n", true, error)))
    return false;
  if (!(sky_ = Build(shaders::kSkyVertex, shaders::kSkyFragment, "", false, error))) return false;
  if (!(particle_ = Build(shaders::kParticleVertex, shaders::kParticleFragment, "", true, error))) return false;
  if (!(overlay_ = Build(shaders::kOverlayVertex, shaders::kOverlayFragment, "", false, error))) return false;
  return true;
}

GlProgram* GlPrograms::Lit(ProgramKind kind, int variant, bool textured) {
  // Without a texture (vertex and material colours only) a program skips the lookup of a white texel.
  const bool plain = !textured && (kind == kDiffuse || kind == kUnlit);
  // The textured unlit program exists since Init; the untextured one goes through the lazy path
  // below.
  if (kind == kUnlit && !plain) return unlit_;
  // A reference to the member itself, so what is stored in it below is the cached result for later
  // calls. Bumped and specular surfaces have a single slot per variant, whatever `textured` says.
  GlProgram*& slot = kind == kUnlit ? unlitPlain_
                     : plain        ? diffusePlain_[variant]
                     : kind == kBumped ? bumped_[variant]
                     : kind == kSpecular ? specular_[variant]
                                         : diffuse_[variant];
  if (!slot) {
    // For example, kSpecular with variant 1 gets POINT_LIGHTS 2, BUMP and SPECULAR.
    std::string defines = "#define POINT_LIGHTS " + std::to_string(kind == kUnlit ? 0 : kLightsOfVariant[variant]) + "\n";
    if (kind == kUnlit) defines += "#define UNLIT\n";
    if (plain) defines += "#define UNTEXTURED\n";
    if (kind == kBumped || kind == kSpecular) defines += "#define BUMP\n";
    if (kind == kSpecular) defines += "#define SPECULAR\n";
    std::string error;
    slot = Build(shaders::kMeshVertex, shaders::kMeshFragment, defines, true, error);
    if (!slot) {
      Log::Write("Renderer: a lit program failed (" + error + "); drawing those meshes unlit");
      // Storing the fallback in the slot also stops the failed build from being repeated and
      // logged at the next request.
      slot = unlit_;
    }
  }
  return slot;
}

// Rounds up to the next variant: 3 lights give variant 2, which has room for 4, and 5 or more give
// variant 3 with 8.
int GlPrograms::VariantFor(int pointLights) {
  return pointLights == 0 ? 0 : pointLights <= 2 ? 1 : pointLights <= 4 ? 2 : 3;
}
