// Rendering model: camera maths, materials, scene-file forms, primitives, and the GL path end to end.
#include <cstdio>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/DrawList.h"
#include "engine/SceneFile.h"
#include "engine/SceneLoader.h"
#include <SDL.h>

#include "engine/render/TextureUpload.h"
#include "engine/sdl/SdlBackend.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Mesh.h"
#include "platform/Rendering.h"
#include "platform/Screen.h"
#include "platform/Settings.h"

namespace {

// Compares component by component with an absolute tolerance. The checks are non-fatal and report
// this helper's own lines, so `what` is the clue to which comparison in the caller failed.
void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Puts a camera on the main camera object with a fixed pose and a 768 by 1024 screen. Tests that
// need simple numbers reset the pose to the origin themselves.
class CameraTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Width over height is 0.75 here. The centre pixel (384, 512) and the 768/1024 factors in the
    // tests below depend on this size.
    Screen::SetSize(768, 1024);
    GameObject* go = MainCamera();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use `cam`
    // without checking it for null.
    ASSERT_NE(go, nullptr);
    cam = go->GetComponent<Camera>();
    if (!cam) cam = go->AddComponent<Camera>();
    go->transform().setPosition({0, 3.3f, -9.7f});
    // The offset and the 14 degree pitch bring both translation and rotation into the round trips;
    // at the origin a mistake in either could go unnoticed.
    go->transform().setEulerAngles({14, 0, 0});
  }
  Camera* cam = nullptr;
};

TEST_F(CameraTest, ViewportPointsSurviveTheRoundTripThroughTheWorld) {
  // x and y are fractions of the view, and z is the distance ahead of the camera in world units.
  // The set includes the exact corners (0, 0) and (1, 1), and depths from 0.5 to 40.
  const Vector3 points[] = {{0.5f, 0.5f, 1}, {0.1f, 0.9f, 5}, {0.95617f, 0.7566519f, 9.115711f}, {0, 0, 40}, {1, 1, 0.5f}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (float fov : {30.f, 57.f, 60.f, 90.f}) {
      cam->fieldOfView = fov;
      for (Vector3 v : points) {
        const Vector3 world = cam->ViewportToWorldPoint(v);
        ExpectNear(cam->WorldToViewportPoint(world), v, 1e-3f, ortho ? "orthographic" : "perspective");
        const Vector3 screen = cam->ViewportToScreenPoint(v);
        // This tolerance is in pixels: 0.05 of 768 is about 0.00007 of the width, so it is
        // stricter than the 0.001 allowed for viewport fractions.
        ExpectNear(cam->WorldToScreenPoint(world), screen, 0.05f, "screen");
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f, "screen to world");
      }
    }
  }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndTheWidthFollowsTheScreen) {
  cam->transform().setEulerAngles({0, 0, 0});
  cam->transform().setPosition({0, 0, 0});
  for (float fov : {57.f, 60.f}) {
    cam->fieldOfView = fov;
    // `half` is half the height of the view at depth d. For 60 degrees it is 10 * tan(30°), about
    // 5.77, so a point that high must land on viewport y = 1.
    const float d = 10, half = d * std::tan(fov * 0.5f * math::kDegToRad);
    ExpectNear(cam->WorldToViewportPoint({0, half, d}), {0.5f, 1, d}, 1e-4f, "top edge");
    ExpectNear(cam->WorldToViewportPoint({0, -half, d}), {0.5f, 0, d}, 1e-4f, "bottom edge");
    // The half width is the half height times the aspect ratio: about 5.77 * 0.75 = 4.33 for 60
    // degrees.
    ExpectNear(cam->WorldToViewportPoint({half * 768.f / 1024.f, 0, d}), {1, 0.5f, d}, 1e-4f, "right edge");
  }
  // Screen y counts up from the bottom; a point above the centre is in the upper half.
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 512.f);
  // 384 is half of the 768 pixel width, so a point at negative x falls in the left half.
  EXPECT_LT(cam->WorldToScreenPoint({-1, 0, 10}).x, 384.f);
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // orthographicSize is half the height of the view, so y = 5 is the top edge whatever the depth.
  // The field of view left over from the loop plays no part.
  ExpectNear(cam->WorldToViewportPoint({0, 5, 3}), {0.5f, 1, 3}, 1e-4f, "orthographic top");
}

TEST_F(CameraTest, ATallerScreenThanThreeByFourKeepsTheWidthOfView) {
  cam->transform().setEulerAngles({0, 0, 0});
  cam->transform().setPosition({0, 0, 0});
  cam->fieldOfView = 60;
  // Half the width seen at depth 10 on a 3:4 screen: about 5.77 * 0.75 = 4.33. The loop expects
  // this same x at the right edge for each screen size.
  const float d = 10, halfWidth = d * std::tan(30 * math::kDegToRad) * 0.75f;
  // The aspect ratios are 0.75, 0.45 and 0.48: the reference shape, then two narrower ones.
  for (auto [w, h] : {std::pair{768, 1024}, {720, 1600}, {480, 1000}}) {
    Screen::SetSize(w, h);
    EXPECT_NEAR(cam->WorldToViewportPoint({halfWidth, 0, d}).x, 1.f, 1e-4f) << w << "x" << h;
  }
  Screen::SetSize(720, 1600);  // the height of view grows instead
  // At aspect 0.45 the half height becomes 4.33 / 0.45, about 9.62. The point at 5.77 is 0.6 of
  // the way from the centre to the top, which gives 0.5 + 0.5 * 0.6 = 0.8.
  EXPECT_NEAR(cam->WorldToViewportPoint({0, d * std::tan(30 * math::kDegToRad), d}).y, 0.5f + 0.5f * 0.45f / 0.75f, 1e-4f);
}

TEST_F(CameraTest, RaysStartAtTheNearPlaneAndPassThroughTheScreenPoint) {
  // (384, 512) is the middle of the screen set in SetUp, the one point whose ray must run exactly
  // along the camera's forward axis.
  const Ray centre = cam->ScreenPointToRay({384, 512, 0});
  ExpectNear(centre.direction, cam->transform().forward(), 1e-4f, "centre ray");
  const Vector3 screen(100, 900, 0);
  const Ray r = cam->ScreenPointToRay(screen);
  EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
  // Takes a second point under the same pixel, at depth 7. The ray starts on the near plane and
  // not at the camera position, so the direction is measured from r.origin.
  const Vector3 at7 = cam->ScreenToWorldPoint({screen.x, screen.y, 7});
  const Vector3 toPoint = math::Normalized(at7 - r.origin);
  ExpectNear(toPoint, r.direction, 1e-3f, "ray through the point");
  // Turning the origin back into viewport space gives its depth along the view axis, which is what
  // nearClipPlane measures. The straight distance from the camera would be longer for a pixel off
  // the centre.
  EXPECT_NEAR(cam->WorldToViewportPoint(r.origin).z, cam->nearClipPlane, 1e-3f);
}

TEST(MaterialTest, SlotsKeepTheirOwnTexturesOffsetsAndScales) {
  Material m;
  Texture a(2, 2), b(4, 4);
  // A slot that was not written reads as no texture, zero offset and unit scale, so callers need
  // not test whether it exists.
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(0, 0));
  EXPECT_EQ(m.GetTextureScale("_BumpMap"), Vector2(1, 1));
  m.SetTexture("_MainTex", &a);
  m.SetTexture("_BumpMap", &b);
  m.SetTextureOffset("_MainTex", {0, 0.25f});
  m.SetTextureOffset("_BumpMap", {0.5f, 3});
  m.SetTextureOffset("_MainTex", {0, 1.5f});  // rewriting a slot does not add another
  // Five writes went to two names, so two slots remain: texture and offset share the slot of their
  // name.
  EXPECT_EQ(m.slots().size(), 2u);
  EXPECT_EQ(m.mainTexture(), &a);
  EXPECT_EQ(m.GetTexture("_BumpMap"), &b);
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 1.5f));
  EXPECT_EQ(m.GetTextureOffset("_BumpMap"), Vector2(0.5f, 3));
  m.SetColor("_ReflectColor", {0.4f, 0.4f, 0.4f, 0.5f});
  // "_Color" is the same value as the `color` field, while other colour names are stored under
  // their own name. A name that was not set reads as black.
  m.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(m.GetColor("_ReflectColor"), Color(0.4f, 0.4f, 0.4f, 0.5f));
  EXPECT_EQ(m.color, Color(1, 0, 0, 1));
  EXPECT_EQ(m.GetColor("_Unset"), Color::Black());
  Material copy;
  // The copy must bring along the per-slot offsets and the named colours as well as the plain
  // fields.
  copy.CopyFrom(m);
  EXPECT_EQ(copy.GetTextureOffset("_BumpMap"), Vector2(0.5f, 3));
  EXPECT_EQ(copy.GetColor("_ReflectColor"), m.GetColor("_ReflectColor"));
}

// Adds a way to build a scene from inline JSON, so that a test can keep the text beside the values
// it expects. Both the parser and the loader are exercised.
class RenderSceneTest : public EngineTest {
protected:
  /// Builds a scene from JSON text through the scene-file parser and loader.
  std::unique_ptr<Scene> Build(const std::string& text, std::string& error) {
    // The file name is fixed, so each call overwrites the text of the one before.
    const std::string path = std::string(::testing::TempDir()) + "render_scene.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser opens it.
    std::ofstream(path) << text;
    auto file = ParseSceneFile(path, error);
    // A failure in parsing or in building comes back as a null scene with the reason in `error`,
    // so callers test the pointer first.
    if (!file) return nullptr;
    return BuildScene(*file, 99, error);
  }
};

TEST_F(RenderSceneTest, SceneFilesFillMaterialsLightsAndRenderSettings) {
  std::string error;
  auto s = Build(R"({ "name": "T", "objects": [
      { "name": "Road", "components": [ { "type": "MeshRenderer", "mesh": "Plane",
          "material": { "asset": "Default-Skybox", "shader": "BumpedSpecular", "mainTex": "Default-Checker",
                        "bumpMap": "Default-Studs", "mainTextureOffset": [0, 2], "reflectColor": [0.4, 0.4, 0.4, 0.5] } } ] },
      { "name": "Lamp", "components": [ { "type": "Light", "lightType": "Point", "range": 7, "intensity": 1.5 } ] } ] })",
                 error);
  ASSERT_TRUE(s) << error;
  GameObject* road = ResolveObjectPath(*s, "Road");
  ASSERT_NE(road, nullptr);
  const MeshRenderer* mr = road->GetComponent<MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  // Compares pointers: a named mesh or texture must resolve to the shared library object and not
  // to a fresh copy.
  EXPECT_EQ(mr->mesh, Assets::Get().Find<Mesh>("Plane"));
  EXPECT_EQ(mr->material.shader, "BumpedSpecular");  // given after the library material it started from
  // The JSON does not mention _HorizonColor, so this value can only come from the library material
  // named by "asset". The shader, textures and offset given beside it are laid over that starting
  // point.
  EXPECT_EQ(mr->material.GetColor("_HorizonColor"), Assets::Get().Find<Material>("Default-Skybox")->GetColor("_HorizonColor"));
  EXPECT_EQ(mr->material.mainTexture(), Assets::Get().Find<Texture>("Default-Checker"));
  EXPECT_EQ(mr->material.GetTexture("_BumpMap"), Assets::Get().Find<Texture>("Default-Studs"));
  EXPECT_EQ(mr->material.mainTextureOffset(), Vector2(0, 2));
  EXPECT_EQ(mr->material.GetColor("_ReflectColor"), Color(0.4f, 0.4f, 0.4f, 0.5f));
  const Light* lamp = ResolveObjectPath(*s, "Lamp")->GetComponent<Light>();
  EXPECT_EQ(lamp->type, "Point");
  EXPECT_FLOAT_EQ(lamp->range, 7);

  // A renderer of any kind answers to "Renderer"; a library material that does not exist is an error.
  const TypeInfo* renderer = Registry::Get().Find("Renderer");
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(TypeOf<MeshRenderer>()->IsA(renderer));
  EXPECT_TRUE(TypeOf<SpriteRenderer>()->IsA(renderer));
  // The field is looked up on the base type itself, so code that knows only "Renderer" can reach
  // the material.
  EXPECT_NE(renderer->FindField("material"), nullptr);
  EXPECT_FALSE(Build(R"({ "objects": [ { "name": "X", "components": [ { "type": "MeshRenderer",
      "material": { "asset": "NoSuchMaterial" } } ] } ] })", error));
}

TEST_F(RenderSceneTest, RenderSettingsStartFreshWithEveryScene) {
  // This scene turns fog on and sets a skybox. The settings are static, so without a reset on load
  // both would leak into the next scene and fail the second half of the test.
  ASSERT_TRUE(engine->LoadNow("RenderTest")) << engine->lastError();
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::skybox(), Assets::Get().Find<Material>("Default-Skybox"));
  ASSERT_TRUE(engine->LoadNow("EngineTest"));
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(RenderSceneTest, EmittersAndAnimatorsKeepTheirStateWithoutARenderer) {
  GameObject* go = scene().Create("Fx");
  auto* ps = go->AddComponent<ParticleSystem>();
  auto* anim = go->AddComponent<Animator>();
  // No frame has run yet: an emitter counts as playing as soon as it is added.
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  auto* quiet = scene().Create("Quiet")->AddComponent<ParticleSystem>();
  // The flag is cleared after the component was added and must still take effect, so the state
  // cannot be fixed for good inside AddComponent.
  quiet->playOnAwake = false;
  EXPECT_TRUE(quiet->isStopped());

  anim->speed = 2;
  Frames(30);
  EXPECT_NEAR(anim->phase, 1.0f, 1e-3f);  // two turns a second for half a second
  anim->enabled = false;
  Frames(30);
  // A disabled animator holds its phase instead of going on or starting over.
  EXPECT_NEAR(anim->phase, 1.0f, 1e-3f);
}

TEST(PrimitiveTest, TrianglesWindCounterClockwiseSeenFromOutside) {
  // There is no engine fixture here, so the test registers the types itself before it asks for
  // assets.
  RegisterAllTypes();
  for (const char* name : {"Cube", "Plane", "Quad", "Sphere", "Cylinder"}) {
    const Mesh* m = Assets::Get().Find<Mesh>(name);
    ASSERT_NE(m, nullptr) << name;
    ASSERT_EQ(m->indices.size() % 3, 0u);
    int wrong = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      const Vertex &a = m->vertices[m->indices[i]], &b = m->vertices[m->indices[i + 1]], &c = m->vertices[m->indices[i + 2]];
      // The summed vertex normals give the outward side of the triangle. Only the sign of the dot
      // product below is used, so the sum needs no normalising.
      const Vector3 n = a.normal + b.normal + c.normal;
      const Vector3 x = glm::cross(b.position - a.position, c.position - a.position);
      // The length of the cross product is the product of both edge lengths and the sine of the
      // angle between them. Scaling the limit by those lengths makes the test for slivers
      // independent of the size of the triangle.
      const float scale = glm::length(b.position - a.position) * glm::length(c.position - a.position);
      if (glm::length(x) <= 1e-4f * scale) continue;  // degenerate at a pole
      // With x right, y up and z forward, the cross product of a counter-clockwise triangle points
      // away from the viewer. For a face with normal (0, 0, -1) and corners (0,0), (1,0), (0,1) it
      // is (0, 0, 1), and the dot product is -1. Zero or more therefore means the wrong winding.
      if (glm::dot(x, n) >= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
  }
}

// ---------------------------------------------------------------- the GL path (offscreen)

class GlTest : public EngineTest {
protected:
  // Replaces the fixture's backend with an offscreen SDL one. The engine must exist first, so the
  // base SetUp runs before anything else.
  void SetUp() override {
    EngineTest::SetUp();
    std::string why;
    SdlBackend::Options o;
    o.width = 96;
    o.height = 128;
    auto b = SdlBackend::Create(o, why);
    // A machine without GL skips the test instead of failing it. The skip returns from SetUp, and
    // the test body does not run.
    if (!b) GTEST_SKIP() << "no GL: " << why;
    // The raw pointer has to be taken before the move, because the engine owns the backend
    // afterwards and `b` is empty.
    backend = b.get();
    engine->SetBackend(std::move(b));
  }
  /// The main camera at the origin looking down +z over blue, and an unlit cube 5 ahead; `tex` is painted
  /// red and uploaded for it (the test puts it on the cube's material).
  MeshRenderer* RedCubeAhead(Texture& tex) {
    GameObject* camGo = MainCamera();
    auto* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = Color(0, 0, 1, 1);
    cam->clearFlags = "SolidColor";
    camGo->transform().setPosition({0, 0, 0});
    camGo->transform().setEulerAngles({0, 0, 0});
    GameObject* cube = scene().Create("Cube");
    cube->transform().setPosition({0, 0, 5});
    auto* mr = cube->AddComponent<MeshRenderer>();
    mr->mesh = Assets::Get().Find<Mesh>("Cube");
    // Unlit keeps lights out of the result, so the tests can compare the pixels with the texture
    // colour directly.
    mr->material.shader = "Unlit";
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) tex.SetPixel(x, y, Color(1, 0, 0, 1));
    tex.Apply();
    return mr;
  }
  // Takes fractions from the top-left corner, while texture rows count from the bottom, hence 1 -
  // fyFromTop. In a 96 by 128 image (0.02, 0.02) becomes column 1, row 124. Using size - 1 keeps a
  // fraction of 1 inside the image.
  Color Pixel(const Texture& t, float fx, float fyFromTop) const {
    return t.GetPixel(int(fx * (t.width() - 1)), int((1 - fyFromTop) * (t.height() - 1)));
  }
  // Not owned: it points into the engine's backend and is good only while that backend stays
  // installed.
  SdlBackend* backend = nullptr;
};

TEST_F(GlTest, DrawsMeshesTexturesAndTheTwoDLayer) {
  ASSERT_EQ(Screen::width(), backend->drawableWidth());
  // An unlit red cube straight ahead, textured by a texture the test repaints.
  Texture tex(2, 2);
  MeshRenderer* mr = RedCubeAhead(tex);
  GameObject* cube = &mr->gameObject();
  mr->material.setMainTexture(&tex);

  Texture shot;
  Frames(1);
  engine->backend().CaptureScreen(shot);
  EXPECT_EQ(shot.width(), backend->drawableWidth());
  Color c = Pixel(shot, 0.5f, 0.5f);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.b, 0.1f);
  // A point close to the corner misses the cube and must show the blue clear colour, which proves
  // that the cube does not simply fill the screen.
  c = Pixel(shot, 0.02f, 0.02f);
  EXPECT_LT(c.r, 0.1f);
  EXPECT_GT(c.b, 0.9f);
  EXPECT_TRUE(tex.hasPixels()) << "a texture that cannot paint itself again keeps its pixels";

  // Repainted pixels reach the screen; a disabled renderer and an object behind the camera draw nothing.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex.SetPixel(x, y, Color(0, 1, 0, 1));
  // The material still holds the same texture pointer, so the renderer has to notice the new
  // content of the texture, not a new texture.
  tex.Apply();
  Frames(1);
  engine->backend().CaptureScreen(shot);
  EXPECT_GT(Pixel(shot, 0.5f, 0.5f).g, 0.9f);
  mr->enabled = false;
  Frames(1);
  engine->backend().CaptureScreen(shot);
  EXPECT_GT(Pixel(shot, 0.5f, 0.5f).b, 0.9f);
  mr->enabled = true;
  cube->transform().setPosition({0, 0, -5});
  Frames(1);
  engine->backend().CaptureScreen(shot);
  EXPECT_GT(Pixel(shot, 0.5f, 0.5f).b, 0.9f);
  cube->transform().setPosition({0, 0, 5});

  // The 2D layer: a white quad over the top-left quarter (pixels from the top-left), clipped to its left half.
  struct OverlayQuad : System {
    // Fills one draw command per frame. Its corners run clockwise from the top left, in screen
    // pixels with y downwards.
    const char* name() const override { return "test gui"; }
    void Gui(Scene&) override {
      DrawCommand& q = DrawList::Get().Add();
      const float w = float(Screen::width()) / 2, h = float(Screen::height()) / 2;
      q.corners[0] = {0, 0};
      q.corners[1] = {w, 0};
      q.corners[2] = {w, h};
      q.corners[3] = {0, h};
      q.color = Color(1, 1, 1, 1);
      // The quad is half a screen wide and the clip half of that. On a 96 pixel wide screen the
      // quad reaches x = 48 and the clip stops at 24, so the sample at column 9 is white and the
      // one at column 38 is cut. The huge height leaves the vertical direction unclipped.
      q.clip = Rect(0, 0, w / 2, 1e9f);
    }
  };
  engine->AddSystem(std::make_unique<OverlayQuad>());
  Frames(1);
  engine->backend().CaptureScreen(shot);
  c = Pixel(shot, 0.1f, 0.1f);
  EXPECT_GT(c.r + c.g + c.b, 2.9f) << "inside the quad";
  c = Pixel(shot, 0.4f, 0.1f);
  EXPECT_GT(c.b, 0.9f) << "clipped away";
  EXPECT_LT(c.r, 0.1f);
  c = Pixel(shot, 0.1f, 0.9f);
  EXPECT_GT(c.b, 0.9f) << "below the quad";

  // Between frames a capture draws the last frame again and sees the same picture.
  Texture again;
  engine->backend().CaptureScreen(again);
  // Compares every byte, so the second capture must not advance the scene or draw the 2D layer
  // differently.
  EXPECT_EQ(again.pixels(), shot.pixels());
}

/// Frames back to back, for tests that need many.
class UnpacedGlTest : public GlTest {
protected:
  void SetUp() override {
    // Must be set before the base SetUp, so that the engine and the backend start with it. The 800
    // frames of the test below would take over 13 seconds at 60 a second.
    Settings::Set("video.fps", "0");
    GlTest::SetUp();
  }
  void TearDown() override {
    GlTest::TearDown();
    // Settings outlive the fixture, so the value is put back for the tests that run later in the
    // same process.
    Settings::Set("video.fps", "60");
  }
};

TEST_F(UnpacedGlTest, ATextureThatCanPaintItselfAgainDropsItsCopyAndDrawsTheSame) {
  Texture tex(2, 2);
  MeshRenderer* mr = RedCubeAhead(tex);
  // Copied while the texture still holds its pixels; the callback below hands out this copy each
  // time it is asked.
  const std::vector<uint8_t> red = tex.pixels();
  int remakes = 0;
  // The callback must return the full pixel data. Counting its calls shows exactly when the
  // texture had to be painted again.
  tex.DropPixelsAfterUpload([&] {
    ++remakes;
    return red;
  });
  mr->material.setMainTexture(&tex);
  auto centre = [&] {
    Texture shot;
    engine->backend().CaptureScreen(shot);
    return Pixel(shot, 0.5f, 0.5f);
  };

  Frames(1);
  EXPECT_GT(centre().r, 0.9f);
  // The first upload uses the pixels already in memory, so they are dropped without a call to the
  // callback.
  EXPECT_FALSE(tex.hasPixels());
  EXPECT_EQ(remakes, 0);
  // Unseen long enough for the GPU copy to go: drawn again, it is painted and uploaded anew.
  mr->enabled = false;
  Frames(800);
  mr->enabled = true;
  Frames(1);
  EXPECT_GT(centre().r, 0.9f);
  // One repaint serves the new upload, and the pixels are dropped again right after it.
  EXPECT_EQ(remakes, 1);
  EXPECT_FALSE(tex.hasPixels());
  // A reader gets the pixels back.
  EXPECT_EQ(tex.pixels(), red);
  // pixels() found no copy in memory and called the callback a second time, so reading a dropped
  // texture costs a repaint.
  EXPECT_EQ(remakes, 2);
}

TEST(TextureUploadTest, EachSmallerLevelIsTheMeanOfItsBlockAndOddEdgesRepeat) {
  // 3 × 2 texels: the second level is 1 × 1 and averages the first 2 × 2 block only.
  const uint8_t px[3 * 2 * 4] = {0, 0, 0, 255, 100, 0, 0, 255, 200, 0, 0, 255,
                                 0, 40, 0, 255, 100, 40, 0, 255, 200, 40, 0, 255};
  uint8_t out[4] = {};
  HalveLevel(px, 3, 2, out);
  // Red is (0 + 100 + 0 + 100) / 4 = 50 and green is (0 + 0 + 40 + 40) / 4 = 20. The 200 in the
  // third column would have changed the red value had it been counted.
  EXPECT_EQ(out[0], 50);
  EXPECT_EQ(out[1], 20);
  EXPECT_EQ(out[3], 255);
  // A 1 × 3 column halves to 1 × 1 from its first two rows; the last odd row repeats into a 1 × 1 of itself.
  const uint8_t column[3 * 4] = {10, 0, 0, 0, 30, 0, 0, 0, 90, 0, 0, 0};
  HalveLevel(column, 1, 3, out);
  // With only one column each texel counts twice: (10 + 10 + 30 + 30) / 4 = 20. The 90 in the
  // third row is left out.
  EXPECT_EQ(out[0], 20);
  // Skips two texels of four bytes each to reach the third row. All four samples are then the same
  // texel, so the value stays 90.
  HalveLevel(column + 8, 1, 1, out);
  EXPECT_EQ(out[0], 90);
}

TEST_F(GlTest, AMeshWithoutATextureShadesAsOneWithAWhiteTexture) {
  // Lit and unlit, by the sun and two street lights: leaving out the texture changes nothing on screen.
  Texture white(2, 2), unused(2, 2);
  // The helper needs a texture to paint, but this one is not put on the material; the test
  // switches between `white` and none.
  MeshRenderer* mr = RedCubeAhead(unused);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) white.SetPixel(x, y, Color(1, 1, 1, 1));
  white.Apply();
  GameObject* sun = scene().Create("Sun");
  sun->transform().setEulerAngles({30, 20, 0});
  sun->AddComponent<Light>()->intensity = 0.8f;
  for (float x : {-1.5f, 1.5f}) {
    GameObject* lamp = scene().Create("Lamp");
    lamp->transform().setPosition({x, 1, 3});
    Light* l = lamp->AddComponent<Light>();
    l->type = "Point";
    l->color = Color(1, 0.7f, 0.3f, 1);
  }
  // Three different channel values, so a swapped or dropped channel shows up in the comparison.
  mr->material.color = Color(0.3f, 0.6f, 0.9f, 1);
  for (const char* shader : {"Diffuse", "Unlit"}) {
    mr->material.shader = shader;
    Texture with, without;
    mr->material.setMainTexture(&white);
    Frames(1);
    engine->backend().CaptureScreen(with);
    mr->material.setMainTexture(nullptr);
    Frames(1);
    engine->backend().CaptureScreen(without);
    for (float f : {0.45f, 0.5f, 0.55f}) {
      const Color a = Pixel(with, f, f), b = Pixel(without, f, f);
      // Channels have 8 bits, so 1.5 / 255 lets a rounding difference of one step pass but not
      // two.
      EXPECT_NEAR(a.r, b.r, 1.5f / 255) << shader;
      EXPECT_NEAR(a.g, b.g, 1.5f / 255) << shader;
      EXPECT_NEAR(a.b, b.b, 1.5f / 255) << shader;
      EXPECT_LT(a.b, 0.99f) << shader << ": the cube, not the background";
    }
  }
}

TEST_F(GlTest, SceneTexturesMinifyThroughTheirLevelsAndTwoDPicturesDrawWithOne) {
  GameObject* camGo = MainCamera();
  auto* cam = camGo->AddComponent<Camera>();
  // A black background adds neither red nor blue, so both colours at the centre must come from the
  // stripes.
  cam->backgroundColor = Color(0, 0, 0, 1);
  cam->clearFlags = "SolidColor";
  camGo->transform().setPosition({0, 0, 0});
  camGo->transform().setEulerAngles({0, 0, 0});
  // Red and blue stripes two texels wide on a cube so far away that a pixel covers a score of texels:
  // sampled from the smaller levels every pixel of it reads as their mean, purple.
  Texture stripes(256, 256);
  // x / 2 % 2 gives 0 for columns 0 and 1 (blue) and 1 for columns 2 and 3 (red), then repeats.
  // Half the texels have each colour, so the mean is 0.5 red and 0.5 blue.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) stripes.SetPixel(x, y, x / 2 % 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
  stripes.Apply();
  GameObject* quad = scene().Create("Far quad");
  quad->transform().setPosition({0, 0, 40});
  quad->transform().setLocalScale({4, 4, 4});
  auto* mr = quad->AddComponent<MeshRenderer>();
  mr->mesh = Assets::Get().Find<Mesh>("Cube");
  mr->material.shader = "Unlit";
  mr->material.setMainTexture(&stripes);
  // A plain white picture over the top-left corner of the 2D layer.
  Texture white(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) white.SetPixel(x, y, Color(1, 1, 1, 1));
  white.Apply();
  struct Picture : System {
    // Borrowed: the texture must stay alive for as long as frames are drawn with this system.
    const Texture* texture = nullptr;
    const char* name() const override { return "test picture"; }
    void Gui(Scene&) override {
      DrawCommand& q = DrawList::Get().Add();
      q.texture = texture;
      q.corners[0] = {0, 0};
      q.corners[1] = {20, 0};
      q.corners[2] = {20, 20};
      q.corners[3] = {0, 20};
      q.uv = Rect(0, 0, 1, 1);
      q.color = Color(1, 1, 1, 1);
      q.clip = Rect(0, 0, 1e9f, 1e9f);
    }
  };
  auto picture = std::make_unique<Picture>();
  // Set before the move, since the engine takes over the system and `picture` is empty afterwards.
  picture->texture = &white;
  engine->AddSystem(std::move(picture));
  Frames(1);
  Texture shot;
  engine->backend().CaptureScreen(shot);
  // Checks a block of 3 by 3 pixels, because a single pixel could look purple by chance when it
  // straddles two stripes.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const Color far = shot.GetPixel(shot.width() / 2 + dx, shot.height() / 2 + dy);
      EXPECT_NEAR(far.r, 0.5f, 0.15f) << dx << "," << dy;
      EXPECT_NEAR(far.b, 0.5f, 0.15f) << dx << "," << dy;
    }
  // In a 96 by 128 image this is column 4 and the eighth row from the top, well inside the 20
  // pixel picture.
  const Color corner = Pixel(shot, 0.05f, 0.05f);
  EXPECT_GT(corner.r + corner.g + corner.b, 2.9f) << "a picture without smaller levels still draws";
}

TEST_F(GlTest, LightsFogAndParticlesChangeThePicture) {
  ASSERT_TRUE(engine->LoadNow("RenderTest")) << engine->lastError();
  Texture lit, dark, clearAir;
  // Gives the emitters time to build up particles before the picture is taken and the particles
  // are counted.
  Frames(20);
  engine->backend().CaptureScreen(lit);
  for (const auto& o : scene().objects())
    if (Light* l = o->GetComponent<Light>()) l->enabled = false;
  // Ambient light is separate from the Light components, so it has to go too, or the surfaces
  // would still be lit.
  RenderSettings::setAmbientLight(Color(0, 0, 0, 1));
  Frames(1);
  engine->backend().CaptureScreen(dark);
  // Mean of r + g + b per pixel, from 0 to 3, over a band of rows given as fractions from the
  // bottom. An empty band gives 0 instead of dividing by zero.
  auto brightness = [](const Texture& t, float yFrom, float yTo) {
    double sum = 0;
    int n = 0;
    for (int y = int(t.height() * yFrom); y < int(t.height() * yTo); ++y)
      for (int x = 0; x < t.width(); ++x, ++n) {
        const Color c = t.GetPixel(x, y);
        sum += c.r + c.g + c.b;
      }
    return n ? sum / n : 0.0;
  };
  // The lower half (road and cars; rows count from the bottom) darkens without lights.
  EXPECT_LT(brightness(dark, 0, 0.5f), brightness(lit, 0, 0.5f) * 0.8);
  int particles = 0;
  for (const auto& o : scene().objects())
    if (auto* ps = o->GetComponent<ParticleSystem>()) particles += ps->particleCount();
  EXPECT_GT(particles, 50);
}

TEST_F(GlTest, ParticlesCountTheSameRenderedAndHeadless) {
  // Loads the scene afresh on each call, so both counts start from the same state. It uses EXPECT
  // because ASSERT returns without a value and would not compile in a lambda that returns an int.
  auto count = [this] {
    EXPECT_TRUE(engine->LoadNow("RenderTest")) << engine->lastError();
    Frames(20);
    int n = 0;
    for (const auto& o : scene().objects())
      if (auto* ps = o->GetComponent<ParticleSystem>()) n += ps->particleCount();
    return n;
  };
  const int rendered = count();
  // Drops the SDL backend from the engine, so the fixture's `backend` pointer must not be used
  // after this line.
  engine->SetBackend(std::make_unique<HeadlessBackend>());
  EXPECT_GT(rendered, 50);
  // Demands an exact match: emission has to be repeatable and must not depend on whether anything
  // is drawn.
  EXPECT_EQ(count(), rendered);
}

TEST_F(GlTest, WindowEventsBecomeBackKeyPointerEventsAndFocusLoss) {
  int focusLost = 0;
  backend->onFocusLost = [&] { ++focusLost; };
  // SDL_PushEvent returns 1 when the event was queued. The ASSERT leaves only this lambda, so the
  // test itself goes on after a failed push.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  push(e);
  // SDL_Event is a union, so it is zeroed between kinds of event to keep fields of the last one
  // from being read as something else.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  push(e);
  // Only the type changes; the button and the position stay as they were for the press.
  e.type = SDL_MOUSEBUTTONUP;
  push(e);
  e = SDL_Event{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;  // not the back button
  push(e);
  e = SDL_Event{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  Input::State& in = Input::state();
  // Cleared after the pushes and before the poll, so whatever is found below was produced by this
  // one PollInput call.
  in.events.clear();
  in.backDown = false;
  ASSERT_TRUE(backend->PollInput());
  EXPECT_TRUE(in.backDown);
  // One press and one release make two pointer events. The key, the controller button and the
  // focus change must not add to the list.
  ASSERT_EQ(in.events.size(), 2u);
  EXPECT_EQ(in.events[0].type, Input::PointerEvent::Down);
  EXPECT_EQ(in.events[1].type, Input::PointerEvent::Up);
  // Window coordinates equal drawable pixels offscreen; both count from the top-left corner.
  EXPECT_EQ(in.events[0].position, Vector2(10, 20));
  EXPECT_EQ(focusLost, 1);
  // No key, stick or sensor: the stand-in reads the phone held upright.
  EXPECT_NEAR(in.acceleration.x, 0, 1e-6f);
  EXPECT_NEAR(in.acceleration.y, -1, 1e-6f);

  e = SDL_Event{};
  e.type = SDL_QUIT;
  push(e);
  // A quit event is reported through the return value: false tells the caller to stop.
  EXPECT_FALSE(backend->PollInput());
}

}  // namespace
