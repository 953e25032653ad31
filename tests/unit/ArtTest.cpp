// The procedural art: every asset builds, meshes are well formed and stand the right way up at the
// poses the game gives them, pictures have their sizes and real content.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "app/Game.h"
#include "art/ArtModule.h"
#include "art/Canvas.h"
#include "art/Catalog.h"
#include "art/MadeAhead.h"
#include "art/MeshBuilder.h"
#include "art/Orientation.h"
#include "art/Palette.h"
#include "art/SkinLayout.h"
#include "platform/Assets.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"

namespace {

class ArtTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterAllTypes(); }
  static const Mesh& M(const char* name) {
    const Mesh* m = Assets::Get().Find<Mesh>(name);
    EXPECT_NE(m, nullptr) << name;
    static Mesh empty;
    return m ? *m : empty;
  }
  static const Texture& T(const std::string& name) {
    const Texture* t = Assets::Get().Find<Texture>(name);
    EXPECT_NE(t, nullptr) << name;
    static Texture empty;
    return t ? *t : empty;
  }
};

// Names that scene files use; renaming one breaks scenes, so they are listed here on purpose.
const std::vector<std::string> kMeshes = {
    "auto_rickshaw", "taxi", "politician_car", "ambulance", "police_car", "police_jeep", "car_a", "car_b", "car_c",
    "road", "ground", "palm", "shop", "road_block", "spike", "coin", "vote", "fuel_can", "star", "street_light",
    "marker", "spark", "sky_dome"};

const std::map<std::string, std::pair<int, int>> kTextures = {
    {"road_tex", {256, 512}}, {"road_bump", {256, 512}}, {"ground_tex", {256, 256}},
    {"car_skin_red", {256, 256}}, {"car_skin_blue", {256, 256}}, {"car_skin_green", {256, 256}},
    {"car_skin_white", {256, 256}}, {"car_skin_orange", {256, 256}},
    {"shop_skin_1", {256, 256}}, {"shop_skin_2", {256, 256}}, {"shop_skin_3", {256, 256}}, {"shop_skin_4", {256, 256}},
    {"ui_button_pause", {128, 128}}, {"ui_sound_on", {128, 128}}, {"ui_sound_off", {128, 128}},
    {"ui_button_play", {256, 128}}, {"ui_button_load", {256, 128}}, {"ui_button_retry", {256, 128}},
    {"ui_button_menu", {256, 128}}, {"ui_button_continue", {256, 128}}, {"ui_button_yes", {256, 128}},
    {"ui_button_no", {256, 128}}, {"ui_button_back", {256, 128}}, {"ui_button_leaderboard", {128, 128}},
    {"ui_button_settings", {128, 128}}, {"ui_button_store", {128, 128}}, {"ui_button_share", {128, 128}},
    {"ui_button_close", {128, 128}}, {"ui_panel", {512, 512}}, {"ui_panel_strip", {512, 256}},
    {"ui_banner_crash", {512, 128}}, {"ui_banner_busted", {512, 128}}, {"ui_banner_levelup", {512, 128}},
    {"ui_banner_leveldown", {512, 128}}, {"ui_wanted_lit", {128, 128}}, {"ui_wanted_unlit", {128, 128}},
    {"ui_meter_frame", {512, 64}}, {"ui_meter_fill_coin", {512, 64}}, {"ui_meter_fill_vote", {512, 64}},
    {"ui_meter_fill_fuel", {512, 64}}, {"ui_meter_fill_distance", {512, 64}}, {"ui_meter_frame_upright", {64, 512}},
    {"ui_meter_fill_coin_upright", {64, 512}}, {"ui_meter_fill_vote_upright", {64, 512}},
    {"ui_meter_fill_fuel_upright", {64, 512}}, {"ui_meter_fill_distance_upright", {64, 512}}, {"ui_icon_coin", {128, 128}},
    {"ui_icon_vote", {128, 128}}, {"ui_icon_fuel", {128, 128}}, {"ui_icon_distance", {128, 128}},
    {"ui_checkbox_yes", {128, 128}}, {"ui_checkbox_no", {128, 128}}, {"ui_title", {512, 256}},
    {"ui_splash_bg", {512, 1024}}, {"ui_logo", {256, 256}}, {"ui_menu_bg", {512, 1024}},
    {"ui_intro_1", {512, 512}}, {"ui_intro_2", {512, 512}}, {"ui_intro_3", {512, 512}}, {"ui_intro_4", {512, 512}},
    {"ui_game_complete", {512, 1024}}, {"ui_loader_1", {128, 128}}, {"ui_loader_2", {128, 128}},
    {"ui_loader_3", {128, 128}}, {"ui_loader_4", {128, 128}}, {"ui_loader_5", {128, 128}},
    {"ui_loader_6", {128, 128}}, {"ui_loader_7", {128, 128}}, {"ui_loader_8", {128, 128}},
    {"sky_dawn", {128, 128}}, {"sky_day", {128, 128}}, {"sky_dusk", {128, 128}}, {"sky_night", {128, 128}},
    {"particle_smoke", {64, 64}}, {"particle_rain", {16, 64}}, {"particle_spark", {64, 64}}, {"white", {1, 1}}};

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

TEST_F(ArtTest, EveryNameTheScenesUseIsDeclaredAndEveryDeclaredAssetBuilds) {
  std::set<std::string> declared;
  // Backwards, so that each sprite is asked for before its picture has been made.
  const art::Entries& all = art::Catalog();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const art::Entry& e = *it;
    EXPECT_TRUE(declared.insert(e.type + "/" + e.name).second) << "declared twice: " << e.name;
    EXPECT_NE(Assets::Get().Find(e.type, e.name), nullptr) << e.type << " " << e.name;
  }
  for (const std::string& n : kMeshes) EXPECT_TRUE(declared.count("Mesh/" + n)) << n;
  for (const auto& [n, size] : kTextures) {
    EXPECT_TRUE(declared.count("Texture/" + n)) << n;
    EXPECT_TRUE(declared.count("Sprite/" + n)) << n;
  }
}

TEST_F(ArtTest, SoundClipsAreDeclaredWithTheArt) {
  EXPECT_NE(Assets::Get().Find("AudioClip", "coin"), nullptr);
}

TEST_F(ArtTest, DeclaringAgainKeepsTheAssetsThatAreAlreadyInUse) {
  const Mesh* before = Assets::Get().Find<Mesh>("coin");
  DeclareArt();
  EXPECT_EQ(Assets::Get().Find<Mesh>("coin"), before);
}

TEST_F(ArtTest, ArtMadeAheadIsWhatTheLibraryHandsOut) {
  {
    // The worker makes these while the library is asked for one of them at once (it waits or makes it).
    art::MakeAhead ahead([] { return std::vector<std::string>{"ui_menu_bg", "ui_title", "palm", "no_such_art"}; });
    EXPECT_EQ(T("ui_title").width(), 512);
  }
  EXPECT_EQ(T("ui_menu_bg").height(), 1024);
  EXPECT_FALSE(M("palm").vertices.empty());
  EXPECT_EQ(Assets::Get().Find<Texture>("no_such_art"), nullptr);
  // Made ahead or not, each is made once: the library hands out the same one again.
  EXPECT_EQ(&T("ui_title"), &T("ui_title"));
}

TEST_F(ArtTest, MeshesAreWellFormed) {
  // The winding the renderer culls by, read from its cube: the sign of (b − a) × (c − a) against the
  // outward normal.
  const Mesh& cube = M("Cube");
  ASSERT_GE(cube.indices.size(), 3u);
  const Vertex &ca = cube.vertices[cube.indices[0]], &cb = cube.vertices[cube.indices[1]], &cc = cube.vertices[cube.indices[2]];
  const float outsideSign = glm::dot(glm::cross(cb.position - ca.position, cc.position - ca.position), ca.normal) > 0 ? 1.f : -1.f;
  for (const std::string& name : kMeshes) {
    SCOPED_TRACE(name);
    const Mesh& m = M(name.c_str());
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
      ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
      ASSERT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
      ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-3f);
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    EXPECT_EQ(m.boundsMin, lo);
    EXPECT_EQ(m.boundsMax, hi);
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    EXPECT_GT(extent, 0.1f);
    EXPECT_LT(extent, 200.f);
    // Wound as the renderer's own cube is, so that back-face culling keeps the outside.
    int wrong = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
      const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(n) < 1e-8f) continue;
      if (glm::dot(n, a.normal) * outsideSign <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The game drops these objects onto the road at fixed local Euler angles. At that pose each must stand
// on the road (lowest point at y = 0), be upright, and have its headlights towards where it drives.
TEST_F(ArtTest, VehiclesStandUprightAndFaceTheirWayAtTheirRestPoses) {
  struct Case {
    const char* name;
    Vector3 pose;
    float front;  // +1 drives along +z (with the player), −1 comes towards the player
    float minHeight, maxHeight;
    float rideHeight = 0;  // the height above the road at which the game places the object
  };
  const Case cases[] = {
      {"auto_rickshaw", art::rest::kUpright, +1, 1.0f, 1.5f},   {"taxi", art::rest::kTaxi, +1, 0.8f, 1.3f, 0.16f},
      {"police_car", art::rest::kOncoming, -1, 0.8f, 1.3f},     {"ambulance", art::rest::kOncoming, -1, 1.1f, 1.6f},
      {"politician_car", art::rest::kOncoming, -1, 0.9f, 1.4f, 0.2f}, {"police_jeep", art::rest::kTraffic, +1, 1.0f, 1.5f},
      {"car_a", art::rest::kTraffic, +1, 0.7f, 1.2f},           {"car_b", art::rest::kTraffic, +1, 0.7f, 1.2f},
      {"car_c", art::rest::kTraffic, +1, 0.9f, 1.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = M(c.name);
    const Quaternion q = math::Euler(c.pose);
    Vector3 lo(1e9f), hi(-1e9f), head(0), tail(0);
    int nh = 0, nt = 0;
    for (const Vertex& v : m.vertices) {
      const Vector3 p = q * v.position + Vector3(0, c.rideHeight, 0);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      if (v.color == art::pal::kHeadlight) {
        head += p;
        ++nh;
      }
      if (v.color == art::pal::kTaillight) {
        tail += p;
        ++nt;
      }
    }
    EXPECT_NEAR(lo.y, 0.f, 0.02f) << "wheels on the road";
    EXPECT_GE(hi.y, c.minHeight);
    EXPECT_LE(hi.y, c.maxHeight);
    EXPECT_GT(hi.z - lo.z, hi.x - lo.x) << "long along the road";
    ASSERT_GT(nh, 0);
    ASSERT_GT(nt, 0);
    const Vector3 d = head / float(nh) - tail / float(nt);
    EXPECT_GT(d.z * c.front, 1.f) << "headlights ahead of the tail lights";
    EXPECT_LT(std::fabs(d.x), 0.1f);
    EXPECT_LT(std::fabs(d.y), 0.3f);
  }
}

TEST_F(ArtTest, ObstaclesLieAcrossTheRoadAtTheirRestPoses) {
  struct Case {
    const char* name;
    Vector3 pose;
    float minHeight, maxHeight;
  };
  for (const Case& c : {Case{"road_block", art::rest::kRoadBlock, 0.9f, 1.3f}, Case{"spike", art::rest::kUpright, 0.1f, 0.25f}}) {
    SCOPED_TRACE(c.name);
    const Mesh& m = M(c.name);
    const Quaternion q = math::Euler(c.pose);
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
      lo = glm::min(lo, q * v.position);
      hi = glm::max(hi, q * v.position);
    }
    EXPECT_NEAR(lo.y, 0.f, 0.02f);
    EXPECT_GE(hi.y, c.minHeight);
    EXPECT_LE(hi.y, c.maxHeight);
    EXPECT_GT(hi.x - lo.x, 2.f * (hi.z - lo.z)) << "spans the lane, thin along the road";
  }
  // The barrier's lamp is its top: local +z before the pose turns it up.
  const Mesh& block = M("road_block");
  EXPECT_GT(block.boundsMax.z, 0.9f);
  EXPECT_NEAR(block.boundsMin.z, 0.f, 0.02f);
}

// The helper against the stated axes: traffic and road blocks are modelled with up +z and front +y,
// the taxi with up −z and front +y; at their poses these become world +y and the driving direction.
TEST_F(ArtTest, RestPoseTurnsAnUprightModelAsTheGameExpects) {
  struct Case {
    Vector3 pose;
    float yaw;
    Vector3 localUp, localFront, worldFront;
  };
  const Case cases[] = {{art::rest::kTraffic, 0, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}},
                        {art::rest::kRoadBlock, 180, {0, 0, 1}, {0, 1, 0}, {0, 0, -1}},
                        {art::rest::kTaxi, 0, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}},
                        {art::rest::kUpright, 0, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
                        // The convoy keeps its model as built; its pose alone turns it towards the player.
                        {art::rest::kOncoming, 180, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}}};
  for (const Case& c : cases) {
    Mesh m;
    art::MeshBuilder b(m);
    b.Box({0, 2, 0}, {0.2f, 0.2f, 0.2f}, art::Paint(Color::White()));  // the top marker
    b.Box({0, 0, 3}, {0.2f, 0.2f, 0.2f}, art::Paint(Color::Black()));  // the front marker
    art::OrientForRest(m, c.pose, c.yaw);
    Vector3 top(0), front(0);
    int nt = 0, nf = 0;
    for (const Vertex& v : m.vertices) {
      const bool isTop = v.color == Color::White();
      (isTop ? top : front) += v.position;
      ++(isTop ? nt : nf);
    }
    top /= float(nt);
    front /= float(nf);
    const Quaternion q = math::Euler(c.pose);
    SCOPED_TRACE(testing::Message() << "pose " << c.pose.x << ", " << c.pose.y << ", " << c.pose.z << " yaw " << c.yaw);
    EXPECT_LT(glm::length(top / 2.f - c.localUp), 1e-4f);
    EXPECT_LT(glm::length(front / 3.f - c.localFront), 1e-4f);
    EXPECT_LT(glm::length(q * top / 2.f - Vector3(0, 1, 0)), 1e-4f);
    EXPECT_LT(glm::length(q * front / 3.f - c.worldFront), 1e-4f);
    for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
  }
  // And with the stated local axes directly, as the architecture gives them.
  EXPECT_LT(glm::length(math::Euler(art::rest::kTraffic) * Vector3(0, 0, 1) - Vector3(0, 1, 0)), 1e-5f);
  EXPECT_LT(glm::length(math::Euler(art::rest::kTraffic) * Vector3(0, 1, 0) - Vector3(0, 0, 1)), 1e-5f);
  EXPECT_LT(glm::length(math::Euler(art::rest::kTaxi) * Vector3(0, 0, -1) - Vector3(0, 1, 0)), 1e-5f);
  EXPECT_LT(glm::length(math::Euler(art::rest::kTaxi) * Vector3(0, 1, 0) - Vector3(0, 0, 1)), 1e-5f);
}

// Any skin fits any traffic car: every face samples inside one region of the shared layout.
TEST_F(ArtTest, TrafficCarsSampleTheirSkinsOnlyInsideTheLayout) {
  using namespace art::carskin;
  const art::PixelRect regions[] = {kSide, kTop, kEnd, kGlassArea, kTyreArea, kHubArea, kHeadlightArea,
                                    kTaillightArea, kGrille, kPlate, kTrimArea, kChromeArea, kUnder};
  for (const char* name : {"car_a", "car_b", "car_c"}) {
    const Mesh& m = M(name);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      bool inside = false;
      for (const art::PixelRect& r : regions) {
        const art::UvRect uv = art::ToUv(r);
        bool all = true;
        for (int k = 0; k < 3; ++k) {
          const Vector2 p = m.vertices[m.indices[t + k]].uv;
          all &= p.x >= uv.u0 - 1e-4f && p.x <= uv.u1 + 1e-4f && p.y >= uv.v0 - 1e-4f && p.y <= uv.v1 + 1e-4f;
        }
        inside |= all;
      }
      ASSERT_TRUE(inside) << name << " triangle " << t / 3;
    }
  }
}

TEST_F(ArtTest, RoadStripSpansTheCarriagewayAndItsTextureRepeatsAlongIt) {
  const Mesh& road = M("road");
  EXPECT_FLOAT_EQ(road.boundsMin.x, -3.f);
  EXPECT_FLOAT_EQ(road.boundsMax.x, 3.f);
  EXPECT_FLOAT_EQ(road.boundsMax.z - road.boundsMin.z, 80.f);
  float vmin = 1e9f, vmax = -1e9f;
  for (const Vertex& v : road.vertices) {
    EXPECT_EQ(v.normal, Vector3(0, 1, 0));
    vmin = std::min(vmin, v.uv.y);
    vmax = std::max(vmax, v.uv.y);
  }
  EXPECT_GE(vmax - vmin, 5.f) << "texture repeats along the road";
  const Texture& tex = T("road_tex");
  EXPECT_TRUE(tex.repeat);
  EXPECT_TRUE(T("road_bump").repeat);
  // The last row meets the first one as smoothly as neighbouring rows meet: no seam when it repeats.
  auto rowDiff = [&](int a, int b) {
    float d = 0;
    for (int x = 0; x < tex.width(); ++x) {
      const Color p = tex.GetPixel(x, a), q = tex.GetPixel(x, b);
      d += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
    }
    return d;
  };
  float typical = 0;
  for (int y = 100; y < 110; ++y) typical += rowDiff(y, y + 1) / 10.f;
  EXPECT_LT(rowDiff(tex.height() - 1, 0), typical * 2.f + 1.f);
  // The carriageway is darker than its painted markings: the centre of a lane is asphalt.
  const Color lane = tex.GetPixel(tex.width() / 2, 10), kerbSide = tex.GetPixel(4, 10);
  EXPECT_LT(lane.r + lane.g + lane.b, 1.5f);
  EXPECT_NE(lane, kerbSide);
}

TEST_F(ArtTest, TexturesHaveTheirSizesAndRealContent) {
  for (const auto& [name, size] : kTextures) {
    SCOPED_TRACE(name);
    const Texture& t = T(name);
    EXPECT_EQ(t.width(), size.first);
    EXPECT_EQ(t.height(), size.second);
    EXPECT_TRUE(PowerOfTwo(t.width()) && PowerOfTwo(t.height()));
    ASSERT_EQ(t.pixels().size(), size_t(t.width()) * t.height() * 4);
    if (name == "white") {
      EXPECT_EQ(t.GetPixel(0, 0), Color::White());
      continue;
    }
    std::set<uint32_t> colours;
    for (size_t i = 0; i < t.pixels().size() && colours.size() < 16; i += 4 * 7)
      colours.insert(uint32_t(t.pixels()[i]) << 24 | uint32_t(t.pixels()[i + 1]) << 16 | uint32_t(t.pixels()[i + 2]) << 8 | t.pixels()[i + 3]);
    EXPECT_GE(colours.size(), 8u) << "a picture, not a flat fill";
    const Sprite* s = Assets::Get().Find<Sprite>(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture, &t);
    EXPECT_EQ(s->rect, Rect(0, 0, float(t.width()), float(t.height())));
  }
}

TEST_F(ArtTest, UiPicturesHaveClearCornersAndSolidMiddles) {
  // Buttons and icons are cut-outs: transparent around, opaque where the face is.
  for (const char* name : {"ui_button_play", "ui_button_pause", "ui_icon_coin", "ui_wanted_lit", "ui_checkbox_yes"}) {
    SCOPED_TRACE(name);
    const Texture& t = T(name);
    EXPECT_LT(t.GetPixel(0, t.height() - 1).a, 0.05f);
    EXPECT_GT(t.GetPixel(t.width() / 2, t.height() / 2).a, 0.95f);
  }
  // Loader frames differ from each other (the spinner turns).
  EXPECT_NE(T("ui_loader_1").pixels(), T("ui_loader_2").pixels());
  EXPECT_NE(T("ui_wanted_lit").pixels(), T("ui_wanted_unlit").pixels());
}

TEST_F(ArtTest, BlockLettersDrawEveryCharacterTheGameWrites) {
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?.:-+'/";
  for (char ch : chars) {
    art::Canvas c(64, 64);
    c.Text(std::string(1, ch), 32, 10, 40, art::Style{art::Shade::Solid(Color::White())});
    int ink = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ink += c.get(x, y).a > 0.5f;
    EXPECT_GT(ink, 10) << ch;
  }
  EXPECT_GT(art::Canvas::TextWidth("CONTINUE", 30), art::Canvas::TextWidth("NO", 30));
  EXPECT_FLOAT_EQ(art::Canvas::TextWidth("play", 30), art::Canvas::TextWidth("PLAY", 30));
}

TEST_F(ArtTest, BuilderDropsCollapsedFacesAndKeepsUvInsideTheirPaintRect) {
  Mesh m;
  art::MeshBuilder b(m);
  const art::UvRect rect{0.25f, 0.5f, 0.5f, 0.75f};
  // A wedge: the top face collapsed to an edge.
  b.Taper({0, 0, 0}, {1, 1}, {1, 0}, 1, 0, art::AllFaces(art::Paint(Color::White(), rect)));
  ASSERT_FALSE(m.vertices.empty());
  for (const Vertex& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    EXPECT_GE(v.uv.x, rect.u0 - 1e-5f);
    EXPECT_LE(v.uv.x, rect.u1 + 1e-5f);
    EXPECT_GE(v.uv.y, rect.v0 - 1e-5f);
    EXPECT_LE(v.uv.y, rect.v1 + 1e-5f);
  }
  // The ±x sides shrink to triangles, the ±z sides stay quads, the bottom too, and the top vanishes.
  EXPECT_EQ(m.indices.size() / 3, 1u + 1u + 2u + 2u + 2u + 0u);
}

}  // namespace

namespace {

TEST(ArtNoise, PrecomputedFieldMatchesTheDirectSumAndRepeats) {
  const art::NoiseField field(16, 3, 7);
  for (float y = -20.f; y < 40.f; y += 1.37f)
    for (float x = -20.f; x < 40.f; x += 0.91f) {
      const float v = field(x, y);
      EXPECT_NEAR(v, art::Fbm(x, y, 16, 3, 7), 1e-5f);
      EXPECT_NEAR(v, field(x + 16.f, y - 32.f), 1e-4f) << "repeats every period";
      EXPECT_GE(v, 0.f);
      EXPECT_LE(v, 1.f);
    }
}

}  // namespace
