/*
 * Checks what a PhysicsMaterial2D takes from a JSON file and what a runtime copy of an entik
 * carries over. A loading test writes its files into a temporary folder, starts the runtime,
 * registers the asset type, points InitAssets at the folder and then loads by name, in that order.
 * A broken file must still give a usable material, with the complaint going to the log. The copy
 * test needs no files and builds its ball in code.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Physics2DTestKit.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Physics2DComponents.h"

using namespace engine;
using namespace engine::testing;
namespace fs = std::filesystem;

namespace {

// A fresh asset folder under the system's temporary folder, removed afterwards.
struct AssetFolder {
    fs::path root;
    AssetFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string that
        // ends in them.
        std::string pattern = (fs::temp_directory_path() / "vorro-physics2d-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        fs::create_directories(root / "resources");
        fs::create_directories(root / "scenes");
    }
    ~AssetFolder() {
        // With an error_code, remove_all reports failure through it instead of throwing filesystem
        // errors out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The stream is a temporary, so the text is flushed and the file closed by the end of the
    // statement, before a loader reads it.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
};

TEST(PhysicsMaterial2DTest, MaterialFilesLoadByName) {
    AssetFolder folder;
    folder.Write("resources/Bouncy.physicsMaterial2D.json", R"({"friction": 0.1, "bounciness": 0.9})");
    folder.Write("resources/Partial.physicsMaterial2D.json", R"({"bounciness": 0.5})");
    // Declared after the folder, so it is destroyed first and the files outlast the runtime.
    PhysicsRuntime p;
    RegisterPhysics2DAssets();
    // Registering twice must do no harm: the loads below still have to work.
    RegisterPhysics2DAssets();
    InitAssets(folder.root.string());
    auto bouncy = Resources::Load<PhysicsMaterial2D>("Bouncy");
    ASSERT_TRUE(bouncy);
    EXPECT_FLOAT_EQ(bouncy->friction(), 0.1f);
    EXPECT_FLOAT_EQ(bouncy->bounciness(), 0.9f);
    EXPECT_EQ(bouncy->name(), "Bouncy");
    // A second load gives the same object, not an equal one.
    EXPECT_EQ(Resources::Load<PhysicsMaterial2D>("Bouncy"), bouncy);
    auto partial = Resources::Load<PhysicsMaterial2D>("Partial");
    ASSERT_TRUE(partial);
    // A key left out of the file keeps its default.
    EXPECT_FLOAT_EQ(partial->friction(), PhysicsMaterial2D::kDefaultFriction);
    EXPECT_FLOAT_EQ(partial->bounciness(), 0.5f);
}

TEST(PhysicsMaterial2DTest, ABrokenFileGivesTheDefaultMaterialAndOneLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (Case c : {Case{"{ friction: ", "Broken.physicsMaterial2D.json"}, Case{R"({"friction": -2})", "friction"},
                   Case{R"([1, 2])", "expected an object"}}) {
        SCOPED_TRACE(c.text);
        AssetFolder folder;
        folder.Write("resources/Broken.physicsMaterial2D.json", c.text);
        PhysicsRuntime p;
        RegisterPhysics2DAssets();
        InitAssets(folder.root.string());
        // Capture starts after the setup, so the single line counted below comes from the load.
        LogCapture log;
        auto material = Resources::Load<PhysicsMaterial2D>("Broken");
        ASSERT_TRUE(material);
        EXPECT_FLOAT_EQ(material->friction(), PhysicsMaterial2D::kDefaultFriction);
        EXPECT_FLOAT_EQ(material->bounciness(), PhysicsMaterial2D::kDefaultBounciness);
        // Fatal on purpose: the next check indexes the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.says), std::string::npos) << log.Lines()[0];
    }
}

TEST(PhysicsMaterial2DTest, ACopyTakesTheSettingsButNotTheMotion) {
    PhysicsRuntime p;
    RegisterPhysics2DComponents(ComponentRegistry::Get());
    auto material = std::make_shared<PhysicsMaterial2D>(0.2f, 0.3f);
    Entik* ball = MakeBall({0, 5});
    ball->GetComponent<CircleCollider2D>()->set_radius(0.3f);
    ball->GetComponent<CircleCollider2D>()->set_sharedMaterial(material);
    Rigidbody2D* body = BodyOf(ball);
    body->set_mass(4.0f);
    body->set_constraints(RigidbodyConstraints2D::FreezeRotation);
    // Twenty frames of 0.02 s bring the fall to about -3.9, well past the -1 required, so a copied
    // velocity would show.
    p.Frames(20);
    ASSERT_LT(body->velocity().y, -1.0f);

    Entik* copy = Instantiate(ball, nullptr);
    ASSERT_NE(copy, nullptr);
    Rigidbody2D* copied = BodyOf(copy);
    EXPECT_EQ(copied->mass(), 4.0f);
    EXPECT_TRUE(copied->freezeRotation());
    EXPECT_EQ(copied->velocity(), Vector2::zero());
    EXPECT_EQ(copy->GetComponent<CircleCollider2D>()->radius(), 0.3f);
    // The pointers are compared: the copy shares the material rather than cloning it.
    EXPECT_EQ(copy->GetComponent<CircleCollider2D>()->sharedMaterial(), material);
    EXPECT_EQ(PositionOf(copy), PositionOf(ball));
}

}  // namespace
