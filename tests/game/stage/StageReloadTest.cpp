// Loading the stage scene again (the development build's R key) brings back the same stage:
// its layout and its background, for every stage of the debug list.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "StageSceneFixture.h"
#include "engine/core/SceneManager.h"
#include "game/data/PlayingDataManager.h"
#include "game/stage/LocationChanger.h"
#include "game/stage/StageCreator.h"

using namespace vorro_test;
using App::Core::LocationChanger;

namespace {

class StageReloadTest : public StageSceneFixture {
protected:
    // Index of every background shown, over all changers of the scene.
    static std::vector<int> VisibleBackgrounds() {
        std::vector<int> shown;
        for (auto* changer : engine::Entik::FindObjectsOfType<LocationChanger>())
            for (size_t i = 0; i < changer->objects().size(); ++i)
                if (changer->objects()[i] && changer->objects()[i]->activeInHierarchy())
                    shown.push_back(static_cast<int>(i));
        return shown;
    }
    static App::Vorro::StageCreator* Creator() {
        auto creators = engine::Entik::FindObjectsOfType<App::Vorro::StageCreator>();
        return creators.empty() ? nullptr : creators.front();
    }
    // What the player does with R: the scene is loaded again and, once it is there, told the stage.
    void Reload(int stageNo) {
        int listener = world.rt.sceneLoaded().Add([stageNo](engine::Scene*, engine::LoadSceneMode) {
            if (auto* creator = Creator()) creator->set_DebugStageNo(stageNo);
        });
        engine::SceneManager::LoadScene("VorroStage");
        for (int i = 0; i < 3; ++i) world.rt.Frame();
        world.rt.sceneLoaded().Remove(listener);
        controller = dynamic_cast<App::Vorro::GameController*>(GameServiceLocator::GetGameController());
        ASSERT_NE(controller, nullptr);
        for (int i = 0; i < 120 && Status() != kInGameStatus::Playing; ++i) world.rt.Frame();
        ASSERT_EQ(Status(), kInGameStatus::Playing);
    }
};

TEST_F(StageReloadTest, EveryStageComesBackWithItsOwnBackgroundInADevelopmentBuild) {
    // R exists in development builds only, where the debug panel may also pick the background.
    world.rt.application().isDevelopmentBuild = true;
    ASSERT_NO_FATAL_FAILURE(Play(1));
    ASSERT_NE(Creator(), nullptr);
    int count = 0;
    {
        // The debug list as the scene holds it: one record per shipped stage.
        App::Vorro::StageCreator* creator = Creator();
        for (int n = 1; n <= 64; ++n) {
            creator->set_DebugStageNo(n);
            if (n > 1 && creator->GetDebugStageData().StageFrameNo == 1) break;
            count = n;
        }
    }
    ASSERT_GE(count, 12);
    std::vector<int> seen;
    for (int stageNo = 1; stageNo <= count; ++stageNo) {
        SCOPED_TRACE(stageNo);
        ASSERT_NO_FATAL_FAILURE(Play(stageNo));
        App::Vorro::StageCreator* creator = Creator();
        App::Core::StageData record = creator->GetDebugStageData();
        world.rt.application().isDevelopmentBuild = false;
        int expected = static_cast<int>(record.GetLocationType());  // the record's own background
        world.rt.application().isDevelopmentBuild = true;
        seen.push_back(expected);
        EXPECT_EQ(VisibleBackgrounds(), std::vector<int>{expected}) << "first load";
        ASSERT_NO_FATAL_FAILURE(Reload(stageNo));
        EXPECT_EQ(Creator()->DebugStageNo(), stageNo);
        EXPECT_EQ(VisibleBackgrounds(), std::vector<int>{expected}) << "after the reload";
    }
    // The shipped stages use more than one background, so a stuck one cannot pass.
    EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 1u);

    // A background picked on the debug panel holds over reloads, whatever the stage's own.
    App::Core::PlayingDataManager::I()->ChangeLocation();
    int picked = static_cast<int>(App::Core::PlayingDataManager::I()->Location());
    for (int stageNo : {4, 4, 1}) {
        SCOPED_TRACE(stageNo);
        ASSERT_NO_FATAL_FAILURE(Reload(stageNo));
        EXPECT_EQ(VisibleBackgrounds(), std::vector<int>{picked});
    }
}

}  // namespace
