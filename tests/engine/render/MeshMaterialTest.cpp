/*
 * Checks mesh geometry, material values and the loading of meshes, materials and textures from
 * JSON files. Built-in shapes share one parameterised case for winding, array sizes and bounds,
 * while a mesh and a material set up by hand show what is refused and what stays separate. The
 * loading cases write small files into a temporary folder and then ask Resources for them by name
 * without the extension, so a file and those it refers to are written before the load. Where input
 * is bad, a LogCapture is made first, and the case checks both the message and what was kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderComponents.h"

using namespace engine;
using namespace engine::testing;

namespace {

struct PrimitiveCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list below can't capture anything.
    std::shared_ptr<Mesh> (*make)();
    // Full extents of the bounds, not half. A z of 0 also marks a flat shape, which changes how
    // the winding is judged.
    Vector3 size;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, FacesPointOutwardAndBoundsFitTheShape) {
    auto mesh = GetParam().make();
    ASSERT_GT(mesh->vertexCount(), 0);
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
    auto tris = mesh->triangles();
    // Must stop the case here: the loop reads t + 1 and t + 2, past the end if the count were not
    // a multiple of three.
    ASSERT_EQ(tris.size() % 3, 0u);
    const auto& v = mesh->vertices();
    for (size_t t = 0; t < tris.size(); t += 3) {
        Vector3 a = v[tris[t]], b = v[tris[t + 1]], c = v[tris[t + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        Vector3 centroid = (a + b + c) / 3.0f;
        // From a solid around the origin, the centroid of a face points outward. A flat shape has
        // its centroids in its own plane, at right angles to the face normal, so the product would
        // be 0 and the check would fail; there the front must face -z instead.
        Vector3 outward = GetParam().size.z == 0 ? Vector3{0, 0, -1} : centroid;
        // Strictly above zero, so a triangle with no area fails as well, for instance one
        // collapsed at a pole of the sphere.
        EXPECT_GT(Vector3::Dot(face, outward), 0.0f) << "triangle " << t / 3;
    }
    Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f);
}

// Sizes follow from the arguments: a cylinder of radius 0.5 and height 2 spans 1 x 2 x 1. The 32
// and 24 segments divide by four, so rim vertices can lie on both axes and the width reaches the
// full diameter; a rim turned by half a step would miss the 1e-3 tolerance.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(PrimitiveCase{"Sphere", [] { return PrimitiveMeshes::Sphere(0.5f); }, {1, 1, 1}},
                      PrimitiveCase{"Box", [] { return PrimitiveMeshes::Box({2, 1, 3}); }, {2, 1, 3}},
                      PrimitiveCase{"Quad", [] { return PrimitiveMeshes::Quad({2, 4}); }, {2, 4, 0}},
                      PrimitiveCase{"Disc", [] { return PrimitiveMeshes::Disc(1.0f, 32); }, {2, 2, 0}},
                      PrimitiveCase{"Cylinder", [] { return PrimitiveMeshes::Cylinder(0.5f, 2.0f, 24); }, {1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, SubMeshesKeepTheirOwnTrianglesAndBadIndicesAreRefused) {
    Mesh mesh;
    mesh.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh.set_subMeshCount(2);
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.SetTriangles({2, 1, 3}, 1);
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{2, 1, 3}));
    // Without an index, triangles() joins the submeshes: 3 + 3 indices.
    EXPECT_EQ(mesh.triangles().size(), 6u);
    LogCapture log;
    // Index 9 is beyond the four vertices, and the next call passes two indices, which make no
    // triangle. Each call logs one error and leaves the list set earlier in place.
    mesh.SetTriangles({0, 1, 9}, 1);
    mesh.SetTriangles({0, 1}, 0);
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(log.Errors().size(), 2u);
    mesh.RecalculateNormals();
    // For 0, 1, 2 the edges are (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1):
    // clockwise as seen from -z is the front.
    EXPECT_NEAR(mesh.normals()[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(mesh.bounds().size(), (Vector3{1, 1, 0}));
}

TEST(MaterialTest, PropertiesKeywordsAndPerRendererCopies) {
    Runtime rt;
    auto shared = std::make_shared<Material>("Standard");
    EXPECT_EQ(shared->color(), Color::white());
    shared->SetFloat("_Threshold", 0.25f);
    shared->EnableKeyword("_EMISSION");
    shared->SetColor("_EmissionColor", Color{0.5f, 0.5f, 0.5f, 0.5f});
    shared->SetVector("_Offset", {1, 2, 3, 4});
    EXPECT_FLOAT_EQ(shared->GetFloat("_Threshold"), 0.25f);
    // A name that was never set reads as 0 rather than failing.
    EXPECT_FLOAT_EQ(shared->GetFloat("_Missing"), 0.0f);
    EXPECT_TRUE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(shared->GetVector("_Offset"), (Vector4{1, 2, 3, 4}));

    auto* a = Entik::Create("A")->AddComponent<MeshRenderer>();
    auto* b = Entik::Create("B")->AddComponent<MeshRenderer>();
    a->set_sharedMaterial(shared);
    b->set_sharedMaterial(shared);
    // material() gives A a copy of its own on the first call and the same copy afterwards. Edits
    // through it therefore reach neither the shared material nor B, as the checks below show.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    own->set_color(Color::red());
    own->DisableKeyword("_EMISSION");
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_TRUE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Replacing every slot (as charring does) replaces the copies too.
    a->set_sharedMaterials({shared, shared});
    EXPECT_EQ(a->sharedMaterials().size(), 2u);
    EXPECT_EQ(a->sharedMaterial(), shared);
}

// Gives each case a fresh asset root on disk with the render loaders registered. The Runtime is a
// member, so it exists before SetUp and outlives TearDown.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("vorro_render_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "resources" / "Demo");
        RegisterRenderAssets();
        InitAssets(root.string());
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Creates no folders, so names must stay under Demo. The temporary stream closes at the end of
    // the statement, so the text is on disk before a load follows.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "resources" / name) << text;
    }
    Runtime rt;
    std::filesystem::path root;
};

TEST_F(AssetFolder, MaterialMeshAndTextureFilesLoadByName) {
    Write("Demo/Check.texture.json", R"({"procedural": "checker", "size": 8, "cells": 2, "colors": ["#FF0000", "#0000FF"]})");
    Write("Demo/Glow.material.json", R"({"shader": "Unlit/Texture", "color": "#80FF00", "mainTexture": "Demo/Check",
        "floats": {"_Threshold": 0.5}, "colors": {"_EmissionColor": [1, 1, 1, 1]}, "keywords": ["_EMISSION"],
        "renderQueue": 3100})");
    Write("Demo/Ball.mesh.json", R"({"primitive": "sphere", "radius": 2, "segments": 8, "rings": 6})");
    Write("Demo/Tri.mesh.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2], "colors": ["#FFF","#FFF","#000"]})");

    auto m = Resources::Load<Material>("Demo/Glow");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shaderName(), "Unlit/Texture");
    // 0x80 is 128, so red is 128 / 255, about 0.502.
    EXPECT_NEAR(m->color().r, 128 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Threshold"), 0.5f);
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->renderQueue(), 3100);
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTexture()->width(), 8);

    auto ball = Resources::Load<Mesh>("Demo/Ball");
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball->bounds().size().y, 4.0f, 1e-4f);
    auto tri = Resources::Load<Mesh>("Demo/Tri");
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->triangles().size(), 3u);
    // The file lists no normals, yet the loaded mesh has one for each vertex.
    EXPECT_EQ(tri->normals().size(), 3u);
    EXPECT_EQ(tri->colors()[2], Color::black());
}

TEST_F(AssetFolder, BadFilesGiveOneErrorAndNoAsset) {
    Write("Demo/Broken.material.json", "{ not json");
    Write("Demo/Odd.material.json", R"({"shader": "Standard", "floats": {"_A": "x"}, "color": 5})");
    LogCapture log;
    // Text that doesn't parse gives no material at all, while in the next file only the bad values
    // are dropped: the color 5 leaves the default white, and the log names each key.
    EXPECT_FALSE(Resources::Load<Material>("Demo/Broken"));
    auto odd = Resources::Load<Material>("Demo/Odd");
    ASSERT_TRUE(odd);  // the good parts load
    EXPECT_EQ(odd->color(), Color::white());
    EXPECT_TRUE(log.Contains("Demo/Broken.material.json"));
    EXPECT_TRUE(log.Contains("floats._A"));
    EXPECT_TRUE(log.Contains("color"));
}

// Here the whole material is refused. A shader that is not a string raises the JSON library's type
// error, and 1e400 is over the largest double, about 1.8e308, so parsing itself fails.
TEST_F(AssetFolder, ValuesOfTheWrongKindOrBeyondADoubleGiveOneErrorNamingTheFile) {
    Write("Demo/Shader.material.json", R"({"shader": 5})");
    Write("Demo/Huge.material.json", R"({"floats": {"_A": 1e400}})");
    LogCapture log;
    EXPECT_FALSE(Resources::Load<Material>("Demo/Shader"));
    EXPECT_FALSE(Resources::Load<Material>("Demo/Huge"));
    EXPECT_TRUE(log.Contains("Shader.material.json: [json.exception.type_error"));
    // Counted from zero, 18 is the offset at which 1e400 begins.
    EXPECT_TRUE(log.Contains("Huge.material.json: malformed JSON at byte 18"));
}

}  // namespace
