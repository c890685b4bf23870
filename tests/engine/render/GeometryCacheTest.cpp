// Renderers keep their lit, projected triangles from frame to frame. Whatever changes between
// two frames (a renderer moved, its parent moved, a mesh rebuilt or swapped, a material's
// colour, queue or shader, the draw order, the camera, the light, a part leaving the view and
// coming back) must show in the next frame exactly as a scene built fresh in that state draws
// it, and a still scene must be drawn from what was kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "engine/render/Light.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kWidth = 160, kHeight = 240;

// A small stage: a lit box on a platform, a child under a moving parent, a quad with vertex
// colours and two see-through panes over them, seen by a perspective camera under a light.
struct Stage {
    RenderTestScene scene{kWidth, kHeight};
    Camera* camera = nullptr;
    Light* light = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* platform = nullptr;
    MeshRenderer* child = nullptr;
    Transform* parent = nullptr;
    MeshRenderer* painted = nullptr;
    MeshRenderer* pane = nullptr;
    MeshRenderer* farPane = nullptr;
    std::shared_ptr<Mesh> paintedMesh;
    std::vector<std::shared_ptr<Material>> kept;

    Stage() {
        camera = scene.AddCamera({0, 1, -12}, false, Color{0.1f, 0.1f, 0.2f, 1});
        camera->set_fieldOfView(60);
        auto* sun = Entik::Create("Light");
        sun->transform()->set_eulerAngles({50, -30, 0});
        light = sun->AddComponent<Light>();

        auto lit = std::make_shared<Material>("Standard");
        lit->set_color(Color{0.9f, 0.5f, 0.2f, 1});
        box = scene.AddMesh("Box", PrimitiveMeshes::Box({2, 2, 2}), {-2, 1, 0}, lit);
        box->transform()->set_eulerAngles({0, 30, 0});
        platform = scene.AddMesh("Platform", PrimitiveMeshes::Box({10, 0.5f, 3}), {0, -0.5f, 0},
                                 RenderTestScene::Unlit(Color::gray()));

        parent = Entik::Create("Parent")->transform();
        parent->set_position({2, 2, 0});
        child = scene.AddMesh("Child", PrimitiveMeshes::Sphere(0.8f), {0, 0, 0},
                              std::make_shared<Material>("Standard"));
        child->transform()->SetParent(parent, false);

        paintedMesh = PrimitiveMeshes::Quad({3, 2});
        paintedMesh->set_colors({Color::red(), Color::green(), Color::blue(), Color::white()});
        painted = scene.AddMesh("Painted", paintedMesh, {0, 4, 1}, RenderTestScene::Unlit(Color::white()));

        auto glass = std::make_shared<Material>("Unlit/Transparent");
        glass->set_color(Color{0.2f, 0.8f, 1.0f, 0.5f});
        pane = scene.AddMesh("Pane", PrimitiveMeshes::Quad({4, 3}), {1, 1, -2}, glass);
        // Behind it, so drawn first, unless its sorting order says otherwise.
        auto redGlass = std::make_shared<Material>("Unlit/Transparent");
        redGlass->set_color(Color{1.0f, 0.1f, 0.1f, 0.5f});
        farPane = scene.AddMesh("FarPane", PrimitiveMeshes::Quad({3, 3}), {2, 2, -1}, redGlass);
    }

    std::vector<Color32> Draw() {
        scene.Render();
        std::vector<Color32> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(scene.Pixel(x, y));
        return pixels;
    }
    const RenderStats& stats() { return scene.render().lastFrameStats(); }
};

size_t Differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) ++n;
    return n;
}

struct Change {
    const char* name;
    std::function<void(Stage&)> apply;
};

std::vector<Change> Changes() {
    return {
        {"RendererMoved", [](Stage& s) { s.box->transform()->set_position({-1, 1.5f, 0}); }},
        {"RendererTurned", [](Stage& s) { s.box->transform()->set_eulerAngles({10, 60, 0}); }},
        {"RendererScaled", [](Stage& s) { s.platform->transform()->set_localScale({0.6f, 1, 1}); }},
        {"ParentMoved", [](Stage& s) { s.parent->set_position({3, 0.5f, -1}); }},
        {"MovedAndRecoloured",
         [](Stage& s) {
             s.box->transform()->set_position({-1, 1.5f, 0});
             s.box->sharedMaterial()->set_color(Color{0.2f, 0.3f, 0.9f, 1});
         }},
        {"SharedMaterialColour", [](Stage& s) { s.box->sharedMaterial()->set_color(Color{0.2f, 0.9f, 0.3f, 1}); }},
        {"OwnMaterialColour", [](Stage& s) { s.platform->material()->set_color(Color::yellow()); }},
        {"MaterialEmission",
         [](Stage& s) {
             s.child->sharedMaterial()->EnableKeyword("_EMISSION");
             s.child->sharedMaterial()->SetColor("_EmissionColor", Color{0.5f, 0, 0, 1});
         }},
        {"MaterialFadedOut", [](Stage& s) { s.box->sharedMaterial()->set_color(Color{0.9f, 0.5f, 0.2f, 0.4f}); }},
        {"MaterialQueue", [](Stage& s) { s.platform->sharedMaterial()->set_renderQueue(3100); }},
        {"MaterialShader", [](Stage& s) { s.box->sharedMaterial()->set_shaderName("Unlit/Color"); }},
        {"MaterialSwapped", [](Stage& s) { s.box->set_sharedMaterial(RenderTestScene::Unlit(Color{1, 0, 1, 1})); }},
        // Another material at the same version as the one it replaces, which lives on.
        {"MaterialSwappedForAnother",
         [](Stage& s) {
             s.kept.push_back(s.painted->sharedMaterial());
             s.painted->set_sharedMaterial(RenderTestScene::Unlit(Color{1, 0, 1, 1}));
         }},
        {"MaterialCopiedOver",
         [](Stage& s) { *s.box->sharedMaterial() = *RenderTestScene::Unlit(Color{0, 1, 1, 1}); }},
        {"MeshVerticesRebuilt",
         [](Stage& s) {
             auto v = s.paintedMesh->vertices();
             for (auto& p : v) p = p * 1.5f;
             s.paintedMesh->set_vertices(v);
         }},
        {"MeshColoursChanged",
         [](Stage& s) { s.paintedMesh->set_colors({Color::white(), Color::white(), Color::red(), Color::red()}); }},
        {"MeshSwapped",
         [](Stage& s) { s.painted->GetComponent<MeshFilter>()->set_sharedMesh(PrimitiveMeshes::Disc(1.5f, 24)); }},
        // A mesh made the same way, so at the same version, while the first lives on.
        {"MeshSwappedForAnother",
         [](Stage& s) {
             auto other = PrimitiveMeshes::Quad({2, 3});
             other->set_colors({Color::white(), Color::blue(), Color::white(), Color::blue()});
             ASSERT_EQ(other->version(), s.paintedMesh->version());
             s.painted->GetComponent<MeshFilter>()->set_sharedMesh(other);
         }},
        {"MeshCopiedOver", [](Stage& s) { *s.paintedMesh = *PrimitiveMeshes::Disc(1.2f, 12); }},
        {"SortingOrder", [](Stage& s) { s.farPane->set_sortingOrder(5); }},
        {"RendererHidden", [](Stage& s) { s.box->set_enabled(false); }},
        {"CameraMoved", [](Stage& s) { s.camera->transform()->set_position({1, 2, -11}); }},
        {"CameraZoomed", [](Stage& s) { s.camera->set_fieldOfView(45); }},
        {"CameraMadeOrthographic",
         [](Stage& s) {
             s.camera->set_orthographic(true);
             s.camera->set_orthographicSize(5);
         }},
        {"CameraRect", [](Stage& s) { s.camera->set_rect({0.1f, 0.2f, 0.8f, 0.7f}); }},
        {"LightTurned", [](Stage& s) { s.light->transform()->set_eulerAngles({20, 60, 0}); }},
        {"LightDimmed", [](Stage& s) { s.light->set_intensity(0.4f); }},
    };
}

class GeometryCacheChanges : public ::testing::TestWithParam<Change> {};

TEST_P(GeometryCacheChanges, NextFrameDrawsAsAFreshSceneDoes) {
    std::vector<Color32> before, cached, fresh;
    {
        Stage stage;
        stage.Draw();
        before = stage.Draw();  // drawn from the kept triangles
        GetParam().apply(stage);
        cached = stage.Draw();
    }
    {
        Stage stage;
        GetParam().apply(stage);
        fresh = stage.Draw();
    }
    ASSERT_GT(Differing(before, fresh), 0u) << "the change should show";
    EXPECT_EQ(Differing(cached, fresh), 0u) << "pixels drawn from stale triangles";
}

INSTANTIATE_TEST_SUITE_P(Each, GeometryCacheChanges, ::testing::ValuesIn(Changes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeometryCacheTest, AStillSceneIsDrawnFromWhatWasKeptAndLooksTheSame) {
    Stage stage;
    auto first = stage.Draw();
    int meshes = stage.stats().meshesRebuilt;
    EXPECT_GT(meshes, 0);
    EXPECT_EQ(stage.stats().meshesReused, 0);
    int drawCalls = stage.stats().drawCalls, triangles = stage.stats().trianglesDrawn;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Differing(stage.Draw(), first), 0u) << "frame " << frame;
        EXPECT_EQ(stage.stats().meshesRebuilt, 0);
        EXPECT_EQ(stage.stats().meshesReused, meshes);
        EXPECT_EQ(stage.stats().drawCalls, drawCalls);
        EXPECT_EQ(stage.stats().trianglesDrawn, triangles);
    }
}

TEST(GeometryCacheTest, OnlyWhatChangedIsBuiltAgain) {
    Stage stage;
    stage.Draw();
    int meshes = stage.stats().meshesRebuilt;
    stage.box->transform()->set_position({-2.5f, 1, 0});
    stage.Draw();
    EXPECT_EQ(stage.stats().meshesRebuilt, 1);
    // The parent carries its child along.
    stage.parent->set_position({2, 2.5f, 0});
    stage.Draw();
    EXPECT_EQ(stage.stats().meshesRebuilt, 1);
    // A shared material changes every renderer that uses it; setting a colour to what it is
    // still counts as a change.
    stage.pane->sharedMaterial()->set_color(stage.pane->sharedMaterial()->color());
    stage.Draw();
    EXPECT_EQ(stage.stats().meshesRebuilt, 1);
    EXPECT_EQ(stage.stats().meshesReused, meshes - 1);
    // The camera moving changes everything.
    stage.camera->transform()->set_position({0, 1, -11.5f});
    stage.Draw();
    EXPECT_EQ(stage.stats().meshesRebuilt, meshes);
}

// A falling part leaves the view (it is culled whole, and what is kept is nothing) and is put
// back where it was, as a respawned line is.
TEST(GeometryCacheTest, APartThatLeftTheViewShowsWhenItComesBack) {
    Stage stage;
    auto start = stage.Draw();
    Vector3 home = stage.box->transform()->position();
    for (float y : {-20.0f, -200.0f, -2000.0f}) {
        stage.box->transform()->set_position({home.x, y, home.z});
        stage.Draw();
    }
    EXPECT_GT(Differing(stage.Draw(), start), 0u);
    stage.box->transform()->set_position(home);
    EXPECT_EQ(Differing(stage.Draw(), start), 0u);
}

// Its material changes while it is away (nothing of it is drawn then): it comes back in the
// new colour.
TEST(GeometryCacheTest, AChangeMadeWhileAPartWasOutOfViewShowsWhenItComesBack) {
    Color colour{0.3f, 0.9f, 0.9f, 1};
    std::vector<Color32> start, cached, fresh;
    {
        Stage stage;
        start = stage.Draw();
        Vector3 home = stage.box->transform()->position();
        stage.box->transform()->set_position({home.x, -500, home.z});
        stage.Draw();
        stage.box->sharedMaterial()->set_color(colour);
        stage.Draw();
        stage.box->transform()->set_position(home);
        cached = stage.Draw();
    }
    {
        Stage stage;
        stage.box->sharedMaterial()->set_color(colour);
        fresh = stage.Draw();
    }
    ASSERT_GT(Differing(start, fresh), 0u);
    EXPECT_EQ(Differing(cached, fresh), 0u);
}

// Two cameras see the same renderers, each through its own pass: a change shows in both.
TEST(GeometryCacheTest, TwoCamerasEachKeepTheirOwnTriangles) {
    auto build = [](Stage& s) {
        s.camera->set_rect({0, 0, 0.5f, 1});
        auto* second = s.scene.AddCamera({0, 6, -9}, false);
        second->transform()->set_eulerAngles({30, 0, 0});
        second->set_rect({0.5f, 0, 0.5f, 1});
        second->set_depth(1);
    };
    std::vector<Color32> cached, fresh;
    {
        Stage stage;
        build(stage);
        stage.Draw();
        stage.Draw();
        EXPECT_EQ(stage.stats().cameras, 2);
        EXPECT_EQ(stage.stats().meshesRebuilt, 0);
        stage.box->transform()->set_position({0, 2, -1});
        cached = stage.Draw();
    }
    {
        Stage stage;
        build(stage);
        stage.box->transform()->set_position({0, 2, -1});
        fresh = stage.Draw();
    }
    EXPECT_EQ(Differing(cached, fresh), 0u);
}

// The same sub-mesh added twice to one pass with a different matrix in between (a renderer
// drawn twice in a frame) must not rewrite the triangles the pass already holds.
TEST(GeometryCacheTest, ARunAlreadyInTheFrameIsNotRefilledUnderIt) {
    RenderTestScene scene(100, 100);
    Camera* cam = scene.AddCamera({0, 0, -10}, true);
    cam->set_orthographicSize(5);
    scene.Render();  // sizes the camera to the screen
    auto mesh = PrimitiveMeshes::Quad({2, 2});
    auto red = RenderTestScene::Unlit(Color::red());
    auto draw = [&](CameraPass& pass, GeometryCache* cache) {
        pass.Begin(*cam, {0, 0, 100, 100}, LightSetup{});
        pass.AddMesh(*mesh, 0, Matrix4x4::Translate({-3, 0, 0}), red.get(), 0, cache);
        pass.AddMesh(*mesh, 0, Matrix4x4::Translate({3, 0, 0}), red.get(), 0, cache);
        auto& backend = scene.render().backend();
        backend.Clear(Color::black(), {0, 0, 100, 100});
        RenderStats stats;
        pass.Flush(backend, stats);
        RenderTexture pixels(100, 100);
        backend.ReadPixels({0, 0, 100, 100}, pixels);
        return std::make_pair(stats.trianglesDrawn, pixels.pixels());
    };
    GeometryCache cache;
    CameraPass kept, once;
    auto cachedOnce = draw(kept, &cache);
    auto cachedTwice = draw(kept, &cache);  // the first add is drawn from the cache this time
    auto plain = draw(once, nullptr);
    EXPECT_EQ(plain.first, 4);
    EXPECT_EQ(cachedOnce.first, plain.first);
    EXPECT_EQ(cachedTwice.first, plain.first);
    EXPECT_EQ(Differing(cachedOnce.second, plain.second), 0u);
    EXPECT_EQ(Differing(cachedTwice.second, plain.second), 0u);
    EXPECT_TRUE(IsColor(plain.second[50 * 100 + 20], 255, 0, 0));
    EXPECT_TRUE(IsColor(plain.second[50 * 100 + 80], 255, 0, 0));
}

// What a pass hands its backend, call by call, to compare two passes exactly.
class RecordingBackend final : public RenderBackend {
public:
    struct Call {
        std::vector<ScreenVertex> vertices;
        const Texture* texture;
        BlendMode blend;
        DepthTest depth;
    };
    std::vector<Call> calls;

    const char* name() const override { return "recording"; }
    int width() const override { return 160; }
    int height() const override { return 240; }
    bool drawsPixels() const override { return false; }
    void Resize(int, int) override {}
    void Clear(Color, const RectInt&) override {}
    void DrawTriangles(const std::vector<ScreenVertex>& vertices, const Texture* texture, BlendMode blend,
                       const RectInt&, DepthTest depth) override {
        calls.push_back({vertices, texture, blend, depth});
    }
    void ReadPixels(const RectInt&, RenderTexture&) override {}
    void WritePixels(const RenderTexture&, const RectInt&) override {}
};

bool SameCalls(const RecordingBackend& a, const RecordingBackend& b, std::string& why) {
    if (a.calls.size() != b.calls.size()) {
        why = std::to_string(a.calls.size()) + " calls against " + std::to_string(b.calls.size());
        return false;
    }
    for (size_t c = 0; c < a.calls.size(); ++c) {
        const auto &x = a.calls[c], &y = b.calls[c];
        if (x.texture != y.texture || x.blend != y.blend || x.depth != y.depth ||
            x.vertices.size() != y.vertices.size() ||
            std::memcmp(x.vertices.data(), y.vertices.data(), x.vertices.size() * sizeof(ScreenVertex)) != 0) {
            why = "call " + std::to_string(c) + " differs";
            return false;
        }
    }
    return true;
}

// Frame after frame, some renderers move (a rolling ball, a sliding quad at the very depth of
// still ones, so their triangles tie with kept ones), some stop and start, and one reaches
// behind the camera: a pass that keeps triangles hands the backend, call by call and byte by
// byte, what a pass built fresh in that state hands it.
TEST(GeometryCacheTest, AKeptPassHandsTheBackendWhatAFreshPassDoes) {
    RenderTestScene scene(160, 240);
    Camera* cam = scene.AddCamera({0, 0, -10}, false);
    scene.Render();
    auto lit = std::make_shared<Material>("Standard");
    lit->set_color(Color{0.9f, 0.5f, 0.2f, 1});
    auto grey = RenderTestScene::Unlit(Color::gray());
    auto glass = std::make_shared<Material>("Unlit/Transparent");
    glass->set_color(Color{0.2f, 0.8f, 1.0f, 0.5f});
    struct Item {
        std::shared_ptr<Mesh> mesh;
        Material* material;
        std::function<Matrix4x4(int)> pose;  // by frame
        GeometryCache cache;
    };
    auto still = [](Vector3 p) { return [p](int) { return Matrix4x4::Translate(p); }; };
    std::vector<Item> items;
    items.push_back({PrimitiveMeshes::Quad({3, 3}), grey.get(), still({-3, 0, 0}), {}});
    items.push_back({PrimitiveMeshes::Sphere(1.0f), lit.get(),
                     [](int f) {
                         return Matrix4x4::TRS({-1.0f + 0.3f * f, 1.0f, 0}, Quaternion::Euler({0, 0, 17.0f * f}),
                                               Vector3::one());
                     },
                     {}});
    items.push_back({PrimitiveMeshes::Quad({2, 2}), grey.get(),
                     [](int f) { return Matrix4x4::Translate({0.2f * f, -2, 0}); }, {}});
    items.push_back({PrimitiveMeshes::Quad({3, 3}), grey.get(), still({3, 0, 0}), {}});
    // Moves on odd frames only, so what is kept changes from frame to frame.
    items.push_back({PrimitiveMeshes::Sphere(0.6f), lit.get(),
                     [](int f) { return Matrix4x4::Translate({2.0f, 2.0f + 0.25f * (f / 2), 0.5f}); }, {}});
    items.push_back({PrimitiveMeshes::Box({2, 2, 2}), lit.get(),
                     [](int f) {
                         return Matrix4x4::TRS({0, -1, 0}, Quaternion::Euler({10.0f * f, 30, 0}), Vector3::one());
                     },
                     {}});
    // Reaches behind the near plane: clipped.
    items.push_back({PrimitiveMeshes::Box({1, 1, 12}), lit.get(), still({0, 3, -6}), {}});
    items.push_back({PrimitiveMeshes::Quad({4, 3}), glass.get(),
                     [](int f) { return Matrix4x4::Translate({0.1f * f, 0, -2}); }, {}});
    items.push_back({PrimitiveMeshes::Quad({3, 3}), glass.get(), still({1, 1, -1}), {}});

    CameraPass kept;
    const RectInt viewport{0, 0, 160, 240};
    for (int frame = 0; frame < 8; ++frame) {
        RecordingBackend fromKept, fromFresh;
        RenderStats stats;
        kept.Begin(*cam, viewport, LightSetup{});
        CameraPass fresh(*cam, viewport, LightSetup{});
        for (auto& item : items) {
            Matrix4x4 m = item.pose(frame);
            kept.AddMesh(*item.mesh, 0, m, item.material, 0, &item.cache);
            fresh.AddMesh(*item.mesh, 0, m, item.material, 0);
        }
        kept.Flush(fromKept, stats);
        fresh.Flush(fromFresh, stats);
        ASSERT_FALSE(fromFresh.calls.empty());
        std::string why;
        EXPECT_TRUE(SameCalls(fromKept, fromFresh, why)) << "frame " << frame << ": " << why;
    }
}

TEST(GeometryCacheTest, PassesBeyondTheLimitTakeTheOldestSlot) {
    GeometryCache cache;
    auto first = cache.RunFor(1, 0);
    EXPECT_EQ(cache.RunFor(1, 0), first);
    for (uint64_t pass = 2; pass <= 8; ++pass) cache.RunFor(pass, 0);
    EXPECT_LE(cache.runCount(), 4u);
    // The first pass's run was given up; the pass that still holds it keeps its triangles.
    first->vertices.resize(3);
    EXPECT_NE(cache.RunFor(1, 0), first);
    EXPECT_EQ(first->vertices.size(), 3u);
    cache.RunFor(1, 1);
    EXPECT_LE(cache.runCount(), 5u);
}

// What caches key by: every change moves the version on, and so does data copied over.
TEST(GeometryCacheTest, VersionsMoveOnWithEveryChange) {
    Mesh mesh;
    mesh.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    Mesh other;
    other.set_vertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}});
    // After a copy the version is neither what it was nor the source's.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool copy;
    };
    std::vector<Step> meshChanges = {
        {"set_bounds", [&] { mesh.set_bounds(Bounds({0, 0, 0}, {9, 9, 9})); }, false},
        {"RecalculateBounds", [&] { mesh.RecalculateBounds(); }, false},
        {"copied over", [&] { mesh = other; }, true},
        {"copied from an older one", [&] { mesh = Mesh(); }, false},
    };
    for (auto& step : meshChanges) {
        uint64_t before = mesh.version();
        step.change();
        EXPECT_GT(mesh.version(), before) << step.what;
        if (step.copy) {
            EXPECT_NE(mesh.version(), other.version()) << step.what;
        }
    }
    Material material("Standard");
    Material newer("Unlit/Color");
    newer.set_color(Color::red());
    std::vector<Step> materialChanges = {
        {"set_renderQueue", [&] { material.set_renderQueue(3000); }, false},
        {"copied over", [&] { material = newer; }, true},
    };
    for (auto& step : materialChanges) {
        uint64_t before = material.version();
        step.change();
        EXPECT_GT(material.version(), before) << step.what;
        if (step.copy) {
            EXPECT_NE(material.version(), newer.version()) << step.what;
        }
    }
}

}  // namespace
