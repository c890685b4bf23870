/*
 * Checks that adding App::Core::PostProcessCamera to an object takes the PostProcessLayer off that
 * same object, during creation and without waiting for a frame. The object is made once from a
 * JSON template and twice in code, to cover both ways a component can wake. Other objects, the
 * template and a camera that has no layer must stay as they were.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EntikFile.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "game/services/EffectsComponents.h"
#include "game/services/PostProcessCamera.h"
#include "game/services/PostProcessLayer.h"

using namespace engine;

namespace {

class PostProcessCameraTest : public ::testing::Test {
protected:
    PostProcessCameraTest() {
        RegisterRenderComponents(ComponentRegistry::Get());
        RegisterEffectsComponents(ComponentRegistry::Get());
    }
    Runtime rt;
};

TEST_F(PostProcessCameraTest, ACameraFromASceneFileLosesItsPostProcessingLayerWhenCreated) {
    // The layer listed after the switch: the whole object is wired before either wakes.
    auto prefab = ReadPrefabJson(nlohmann::json::parse(R"({"name": "Cam", "components": [
        {"type": "Camera"}, {"type": "PostProcessCamera"}, {"type": "PostProcessLayer"}]})"),
                                 "camera");
    ASSERT_NE(prefab, nullptr);
    // Reading the JSON builds the template without waking it, so the layer is still there until a
    // copy is instantiated.
    EXPECT_NE(prefab->GetComponent<PostProcessLayer>(), nullptr);
    Entik* camera = Instantiate(prefab.get());
    EXPECT_EQ(camera->GetComponent<PostProcessLayer>(), nullptr);
    EXPECT_NE(camera->GetComponent<Camera>(), nullptr);
    EXPECT_NE(camera->GetComponent<App::Core::PostProcessCamera>(), nullptr);
    // The template keeps its layer for the next copy.
    EXPECT_NE(prefab->GetComponent<PostProcessLayer>(), nullptr);
}

TEST_F(PostProcessCameraTest, AddedInCodeItRemovesTheLayerAtOnceAndLeavesOtherCamerasAlone) {
    auto* withSwitch = Entik::Create("Main");
    withSwitch->AddComponent<Camera>();
    // A Ref compares equal to null once its object is destroyed, whereas a raw pointer would
    // dangle after the removal.
    Ref<PostProcessLayer> layer = withSwitch->AddComponent<PostProcessLayer>();
    auto* other = Entik::Create("Other");
    other->AddComponent<PostProcessLayer>();

    withSwitch->AddComponent<App::Core::PostProcessCamera>();
    // No frame has run since the component was added, so the layer must have gone inside
    // AddComponent itself.
    EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(withSwitch->GetComponent<PostProcessLayer>(), nullptr);
    EXPECT_NE(other->GetComponent<PostProcessLayer>(), nullptr);
    // The second look comes after two frames, in case a removal reached the other object late.
    rt.RunFrames(2);
    EXPECT_NE(other->GetComponent<PostProcessLayer>(), nullptr);
}

TEST_F(PostProcessCameraTest, ACameraWithoutALayerIsLeftAsItIs) {
    auto* e = Entik::Create("Main");
    e->AddComponent<Camera>();
    LogCapture capture;
    e->AddComponent<App::Core::PostProcessCamera>();
    rt.RunFrames(2);
    EXPECT_TRUE(capture.Errors().empty());
    // The two components added here are part of the three, so the count would give away anything
    // extra that was added or removed.
    EXPECT_EQ(e->components().size(), 3u);
}

}  // namespace
