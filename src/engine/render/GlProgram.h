#pragma once
/// The renderer's shader programs: compiled from the sources in Shaders.h with the context's version line,
/// the lit ones on first use. Needs a current GL context for its whole life.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A linked program and the places of the uniforms the renderer sets (-1 where the program has none).
struct GlProgram {
  uint32_t id = 0;
  int uModel = -1, uViewProj = -1, uNormalMat = -1, uColor = -1, uMainST = -1, uBumpST = -1;
  int uMainTex = -1, uBumpTex = -1, uSunDir = -1, uSunColor = -1, uAmbient = -1;
  int uPointPos = -1, uPointColor = -1, uGloss = -1, uWetHorizon = -1, uWetTop = -1;
  int uCamPos = -1, uFogColor = -1, uFogParams = -1, uSkyTop = -1, uSkyHorizon = -1, uSkyGround = -1;
  int uInvViewProj = -1, uHasTex = -1, uScreen = -1, uAlphaOnly = -1;
  uint64_t frameStamp = ~uint64_t(0);  ///< the frame whose shared uniforms it holds
};

enum ProgramKind : uint8_t { kDiffuse, kBumped, kSpecular, kUnlit };

/// The number of lit-program variants by point lights added: 0, 2, 4 or 8.
inline constexpr int kLightVariants = 4;

class GlPrograms {
public:
  GlPrograms() = default;
  ~GlPrograms();
  GlPrograms(const GlPrograms&) = delete;
  GlPrograms& operator=(const GlPrograms&) = delete;

  /// Compiles the programs every screen uses; false (with the reason) when the context cannot run them.
  bool Init(std::string& error);

  /// The program of a kind and point-light variant, for surfaces with a texture or without, compiled the
  /// first time a frame needs it (compiling every variant up front costs a software rasteriser a good part
  /// of the start-up); the unlit one when it fails.
  GlProgram* Lit(ProgramKind kind, int variant, bool textured);
  /// The variant that covers `pointLights` lights.
  static int VariantFor(int pointLights);

  GlProgram* unlit() const { return unlit_; }
  GlProgram* sky() const { return sky_; }
  GlProgram* particle() const { return particle_; }
  GlProgram* overlay() const { return overlay_; }

private:
  /// A program from shader sources, or null with `error` set.
  GlProgram* Build(const char* vs, const char* fs, const std::string& defines, bool common, std::string& error);

  std::string head_;  ///< the shading-language version line every source starts with
  std::vector<std::unique_ptr<GlProgram>> programs_;
  GlProgram* diffuse_[kLightVariants] = {};
  GlProgram* bumped_[kLightVariants] = {};
  GlProgram* specular_[kLightVariants] = {};
  GlProgram* diffusePlain_[kLightVariants] = {};  ///< without a texture
  GlProgram* unlit_ = nullptr;
  GlProgram* unlitPlain_ = nullptr;
  GlProgram* sky_ = nullptr;
  GlProgram* particle_ = nullptr;
  GlProgram* overlay_ = nullptr;
};
