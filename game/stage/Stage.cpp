/*
 * Setup collects the balls and stage objects and listens to each ball; PlayStart then opens the
 * stage to touches. TouchStart creates a line, TouchMove extends it through DoTouch, and TouchEnd
 * finishes it and, the first time, starts the stage objects. Ball events set the final status,
 * which bars new lines, and pass the result on through the delegates.
 */
#include "game/stage/Stage.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/tween/ShakeTween.h"
#include "game/core/InspectorData.h"
#include "game/core/UtilEnum.h"
#include "game/data/PlayingDataManager.h"
#include "game/services/SoundManager.h"
#include "game/stage/LocationChanger.h"

namespace App::Vorro {

using App::Core::Define;
using engine::Vector3;

Define::kBall Stage::BallTypeForStage(int stageNo) {
    // Ball2048 is never a starting number: the cycle has one value fewer than kBall.
    int cycle = ZoLib::UtilEnum::GetLength<Define::kBall>() - 1;
    // Adding the cycle before the second remainder keeps the index in range for stage numbers
    // below 1: with a cycle of 10, stage 0 gives -1, then 9.
    int index = ((stageNo - 1) % cycle + cycle) % cycle;
    return ZoLib::UtilEnum::Cast<Define::kBall>(index);
}

void Stage::Setup(int stageNo, const App::Core::StageData& stageData, engine::Camera* camera) {
    _mCamera = camera;
    // Taken while the camera is at rest, as every shake starts from this position.
    if (camera) _orgCameraPosition = camera->transform()->position();
    _hapTicInterval = App::Core::HapTicWithInterval::Create(App::Core::HapTicWithDuration::kType::Medium, 0.05f,
                                                            Container(), false);

    _balls.clear();
    for (Ball* b : GetComponentsInChildren<Ball>()) _balls.emplace_back(b);
    _stageObjects.clear();
    for (IStageObject* o : GetComponentsInChildren<IStageObject>()) _stageObjects.emplace_back(o);

    for (auto* changer : GetComponentsInChildren<App::Core::LocationChanger>()) changer->Change(stageData.GetLocationType());

    Define::kBall number = BallTypeForStage(stageNo);
    for (auto& ref : _balls) {
        Ball* ball = ref.get();
        // Subscriptions add up, so running Setup twice over the same balls would report each event
        // twice.
        ball->DelegateOnCombine += [this] { OnCombine(); };
        ball->DelegateOnDead += [this](Define::kDead dead) { OnDead(dead); };
        ball->SetType(number);
        std::vector<engine::Ref<engine::Transform>> others;
        // Needs the complete ball list, which is why gathering is a separate step: each ball looks
        // at all the others but not itself.
        for (auto& other : _balls)
            if (other.get() != ball) others.emplace_back(other->LookTarget());
        ball->SetEyeTargets(others);
    }
}

void Stage::OnCombine() {
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(Define::kSe::Combine);
    // Set before the delegate runs, so a listener that reads the status already sees Clear.
    _status = kStatus::Clear;
    if (DelegateOnClear) DelegateOnClear();
}

void Stage::OnDead(Define::kDead dead) {
    if (dead == Define::kDead::Charred || dead == Define::kDead::Blood) {
        ShakeCamera(0.2f);
    } else if (dead == Define::kDead::Fall) {
        if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(Define::kSe::Fall);
    }
    _status = kStatus::GameOver;
    if (DelegateOnMiss) DelegateOnMiss();
}

void Stage::ShakeCamera(float strength) {
    if (!_mCamera) return;
    // Stops a running shake and puts the camera back first; otherwise overlapping shakes would
    // start from a displaced position and the camera could drift.
    _shakeTweener.Kill(false);
    engine::Transform* t = _mCamera->transform();
    t->set_position(_orgCameraPosition);
    _shakeTweener = engine::DoShakePosition(t, 0.2f, Vector3{strength, strength, strength}, 10, 90.0f, false, true);
}

bool Stage::TouchStart(Vector3 touchPos, Vector3& hitPos) {
    hitPos = Vector3::zero();
    if (_status != kStatus::Playing) return false;
    _isDrawCancel = false;
    engine::Entik* prefab = engine::Resources::LoadPrefab("Line");
    engine::Entik* lineObject = prefab ? engine::Instantiate(prefab, Container()) : nullptr;
    _line = lineObject ? lineObject->GetComponent<Line>() : nullptr;
    if (!_line) {
        engine::Log::Error("Stage: the \"Line\" resource has no Line component");
        return false;
    }
    // The line stays even if this first point is refused, so a later TouchMove can still begin the
    // stroke.
    return DoTouch(touchPos, hitPos);
}

bool Stage::TouchMove(Vector3 touchPos, Vector3& hitPos) {
    bool accepted = DoTouch(touchPos, hitPos);
    _isDrawCancel = !accepted;
    return accepted;
}

bool Stage::DoTouch(Vector3 touchPos, Vector3& hitPos) {
    hitPos = Vector3::zero();
    if (!_mCamera || !_line) return false;
    engine::RaycastHit hit;
    engine::Ray ray = _mCamera->ScreenPointToRay(touchPos);
    // The touch becomes a world point through a 3D ray against the touchable layers, and only then
    // is that point tested against the 2D colliders.
    if (!engine::Physics::Raycast(ray, hit, 400.0f, InspectorData::Layer::BitTouchable())) return false;
    if (HitTestAnything2D(hit.point)) return false;
    // After a refused move, the stroke resumes only near its last accepted point: a squared
    // distance of 0.1 is about 0.32 units. Without this, a finger coming out on the far side of an
    // obstacle would draw a line straight through it. A line with no points yet may begin
    // anywhere.
    if (_isDrawCancel) {
        auto points = _line->Points();
        if (!points.empty() && (points.back() - hit.point).sqrMagnitude() > 0.1f) return false;
        _isDrawCancel = false;
    }
    hitPos = hit.point;
    _line->AddPoints(hit.point);
    // The ticking waits for the second point, so a tap that leaves one point does not set it off.
    if (_line->Points().size() == 2 && _hapTicInterval) _hapTicInterval->Restart();
    return true;
}

void Stage::TouchEnd(Vector3) {
    if (_hapTicInterval) _hapTicInterval->Pause();
    if (Line* line = _line.get()) {
        // A drawn line is completed by its own coroutine; otherwise a marker takes its place at
        // the first point and the line object is destroyed.
        if (line->IsDraw()) {
            StartCoroutine(line->Done());
        } else {
            engine::Entik* prefab = engine::Resources::LoadPrefab("DrawPoint");
            engine::Entik* marker = prefab ? engine::Instantiate(prefab, Container()) : nullptr;
            if (marker && !line->Points().empty()) marker->transform()->set_position(line->FirstPoint());
            engine::Object::Destroy(line->entik());
        }
    }
    // Makes DoTouch refuse further moves until TouchStart creates another line.
    _line = nullptr;
    if (_isFirstLine) {
        _isFirstLine = false;
        for (auto& object : _stageObjects)
            if (object) object->PlayStart();
    }
}

bool Stage::HitTestAnything2D(Vector3 point) const {
    // Starting at the camera's depth but at the point's own x and y keeps the test parallel to z,
    // whatever the slant of the touch ray.
    float z = _mCamera ? _mCamera->transform()->position().z : point.z;
    engine::Ray ray({point.x, point.y, z}, {0, 0, 1});
    return static_cast<bool>(engine::Physics2D::GetRayIntersection(ray));
}

void Stage::Update() {
    // Reset leaves the button flag as it was, whereas the other non-playing states below lower it.
    if (_status == kStatus::Reset) return;
    auto* playing = App::Core::PlayingDataManager::I();
    if (_status != kStatus::Playing || _isFirstLine) {
        playing->SetNeedBtnResetAppear(false);
        return;
    }
    _playElapsedTime += engine::Time::deltaTime();
    float t = _playElapsedTime;
    bool flag;
    // The flag stays down for 5 seconds and is up from 10 seconds on. In between, every remaining
    // ball must be slow: the squared limit 0.01 means a speed of 0.1, so one ball at 0.2 (0.04
    // squared) holds it down. It is worked out afresh each frame and can drop again if a ball
    // speeds up.
    if (t <= 5.0f) {
        flag = false;
    } else if (t >= 10.0f) {
        flag = true;
    } else {
        flag = true;
        for (auto& ball : _balls)
            if (ball && ball->Velocity().sqrMagnitude() > 0.01f) flag = false;
    }
    playing->SetNeedBtnResetAppear(flag);
}

}  // namespace App::Vorro
