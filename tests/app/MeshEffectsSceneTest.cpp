// The mesh effects demo scene as it plays: the sweeping fan stands on the floor through its
// whole sweep, never through it. A fan reaching into the floor box, or lying in the plane of
// one of its faces, fights the floor for the same pixels (scan lines of both colours).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/ComponentCatalog.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Entik.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

TEST(MeshEffectsSceneTest, TheFanStandsClearOfTheFloorThroughItsWholeSweep) {
    Runtime rt;
    vorro_app::RegisterEverything();
    InitAssets(VORRO_ASSET_DIR);
    rt.SetFixedFrameTime(1.0f / 60.0f);
    auto data = std::filesystem::temp_directory_path() / "vorro-mesh-effects-scene";
    rt.application().persistentDataPath = data.string();
    rt.Module<AudioSystem>().OpenDevice(AudioDeviceKind::Null);
    rt.Module<RenderSystem>().SetBackend(CreateNullRenderBackend(540, 960));
    ASSERT_TRUE(rt.LoadSceneNow("MeshEffects"));

    Entik* fan = Entik::Find("Fan");
    Entik* ground = Entik::Find("Ground");
    ASSERT_NE(fan, nullptr);
    ASSERT_NE(ground, nullptr);
    Bounds floor = ground->GetComponent<MeshRenderer>()->bounds();

    // One sweep is 5 s; a little more covers its widest and its narrowest opening.
    float lowest = std::numeric_limits<float>::max();
    float widest = 0;
    for (int frame = 0; frame < 330; ++frame) {
        rt.Frame();
        const auto& mesh = fan->GetComponent<MeshFilter>()->sharedMesh();
        ASSERT_NE(mesh, nullptr);
        Vector3 centre = fan->transform()->TransformPoint(mesh->vertices()[0]);
        for (const Vector3& v : mesh->vertices()) {
            Vector3 p = fan->transform()->TransformPoint(v);
            lowest = std::min(lowest, p.y);
            widest = std::max(widest, centre.y - p.y);
            // Over the floor's top, a vertex clears it; elsewhere it is off the floor box and
            // off the planes of its front and back faces.
            bool overFloor = p.x >= floor.min().x && p.x <= floor.max().x && p.z >= floor.min().z &&
                             p.z <= floor.max().z;
            if (overFloor) {
                EXPECT_GT(p.y, floor.max().y + 0.01f) << "frame " << frame << ": a fan corner at (" << p.x << ", "
                                                       << p.y << ", " << p.z << ") is in the floor";
            }
            EXPECT_GT(std::abs(p.z - floor.min().z), 0.01f) << "frame " << frame << ": in the floor's front face";
        }
        if (HasFailure()) break;
    }
    // The sweep did open below the fan's centre, where it meets the floor.
    EXPECT_GT(widest, 0.5f);
    EXPECT_GT(lowest, floor.max().y);
    std::filesystem::remove_all(data);
}

}  // namespace
