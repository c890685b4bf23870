/*
 * Runs a stage from setup to its end, with `_status` deciding what is let through: a stroke can
 * start only after `PlayStart` and before a merge or a death. `Setup` comes first, since it
 * supplies the camera that touches are cast through and subscribes to the balls. `TouchStart`
 * makes a fresh `Line`, `DoTouch` tests each position and feeds it points, and `TouchEnd` finishes
 * or discards it. `_isDrawCancel` and `_refusedAt` carry the outcome of a refused touch to the
 * feedback code. `Update` handles what depends on time: silencing the pencil and timing the reset
 * button.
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
#include "game/services/VibeHelper.h"
#include "game/stage/LocationChanger.h"

namespace App::Vorro {

using App::Core::Define;
using engine::Vector3;

namespace {
// The pencil stops when the finger rests this long without the line growing.
constexpr float kDrawSeIdleSeconds = 0.15f;
// Marks sit in front of the balls (radius 0.5 at z = 0), so nothing hides them; the refused mark
// in front of the paused stroke's pulse, which is often just beside it.
constexpr float kMarkZ = -0.75f;
constexpr float kPauseZ = -0.6f;
}  // namespace

Define::kBall Stage::BallTypeForStage(int stageNo) {
    // Ball2048 is never a starting number: the cycle has one value fewer than kBall.
    int cycle = ZoLib::UtilEnum::GetLength<Define::kBall>() - 1;
    // The second modulo keeps zero and negative stage numbers in range: with a cycle of 10, stage
    // 0 gives -1, then 9, the last number of the cycle.
    int index = ((stageNo - 1) % cycle + cycle) % cycle;
    return ZoLib::UtilEnum::Cast<Define::kBall>(index);
}

void Stage::Setup(int stageNo, const App::Core::StageData& stageData, engine::Camera* camera) {
    _mCamera = camera;
    // The camera's rest position, which every shake starts from; it is read once, so a later move
    // of the camera would be undone by the next shake.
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
        // The handlers capture this stage and are added to whatever the balls already hold, one
        // reason `Setup` is meant to run once.
        ball->DelegateOnCombine += [this] { OnCombine(); };
        ball->DelegateOnDead += [this](Define::kDead dead) { OnDead(dead); };
        ball->SetType(number);
        // Each ball may look at all the others but not at itself: with A, B and C, A gets B and C.
        std::vector<engine::Ref<engine::Transform>> others;
        for (auto& other : _balls)
            if (other.get() != ball) others.emplace_back(other->LookTarget());
        ball->SetEyeTargets(others);
    }
}

void Stage::OnCombine() {
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(Define::kSe::Combine);
    // The status changes before the delegate is raised, so listeners already see `Clear` and a new
    // stroke is refused.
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
    _shakeTweener.Kill(false);
    engine::Transform* t = _mCamera->transform();
    // Back to rest first, or the offset of a shake cut short would become the base of the next
    // one.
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
    // A new line has no points yet; the old count could hide its first growth from `DoTouch`. If
    // this first touch is refused, the empty line stays current, so a later move can still begin
    // the stroke.
    _linePointCount = 0;
    bool accepted = DoTouch(touchPos, hitPos);
    if (!accepted && _refusedAt) ShowRefused(*_refusedAt);
    return accepted;
}

bool Stage::TouchMove(Vector3 touchPos, Vector3& hitPos) {
    // Read before `DoTouch`, which clears `_isDrawCancel` itself when a paused stroke resumes.
    bool wasPaused = _isDrawCancel;
    bool accepted = DoTouch(touchPos, hitPos);
    _isDrawCancel = !accepted;
    // Feedback once per pause: when the stroke first runs into something, not on every move
    // while the finger stays away.
    if (!accepted && !wasPaused) {
        // Only an obstacle sets `_refusedAt`. A touch that misses the drawing surface also pauses
        // the stroke, but leaves no mark or sound.
        if (_refusedAt) {
            auto points = _line ? _line->Points() : std::vector<Vector3>{};
            ShowRefused(points.empty() ? *_refusedAt : ObstacleEdge(points.back(), *_refusedAt));
        }
        SetPaused(true);
    } else if (accepted && wasPaused) {
        SetPaused(false);
    }
    return accepted;
}

bool Stage::DoTouch(Vector3 touchPos, Vector3& hitPos) {
    hitPos = Vector3::zero();
    _refusedAt.reset();
    if (!_mCamera || !_line) return false;
    engine::RaycastHit hit;
    // Two tests in turn: a 3D ray against the touchable layer turns the screen position into a
    // world point, then the 2D colliders are checked at that point.
    engine::Ray ray = _mCamera->ScreenPointToRay(touchPos);
    if (!engine::Physics::Raycast(ray, hit, 400.0f, InspectorData::Layer::BitTouchable())) return false;
    if (HitTestAnything2D(hit.point)) {
        _refusedAt = hit.point;
        return false;
    }
    if (_isDrawCancel) {
        auto points = _line->Points();
        // A paused stroke resumes only near its last point, otherwise it would jump across the
        // obstacle. The limit is a squared distance: 0.3 units away gives 0.09 and resumes, 0.4
        // gives 0.16 and stays paused.
        if (!points.empty() && (points.back() - hit.point).sqrMagnitude() > 0.1f) return false;
        _isDrawCancel = false;
    }
    hitPos = hit.point;
    _line->AddPoints(hit.point);
    size_t count = _line->Points().size();
    if (count == 2 && _hapTicInterval) _hapTicInterval->Restart();
    // An accepted touch need not lengthen the line, so growth is judged by the point count, and a
    // single point makes no sound.
    if (count >= 2 && count != _linePointCount) {
        // The line grew: the pencil sounds until the stroke pauses, rests or ends.
        _drawSeIdle = 0.0f;
        if (!_isDrawSe) {
            _isDrawSe = true;
            if (auto* sound = ZoLib::SoundManager::I()) sound->PlayDrawSe();
        }
    }
    _linePointCount = count;
    return true;
}

void Stage::ShowRefused(Vector3 at) {
    if (engine::Entik* prefab = engine::Resources::LoadPrefab("RefusedMark")) {
        engine::Entik* mark = engine::Instantiate(prefab, Container());
        if (mark) mark->transform()->set_position(InFrontAt(at, kMarkZ));
    }
    if (auto* sound = ZoLib::SoundManager::I()) sound->PlaySe(Define::kSe::Blocked);
    ZoLib::VibeHelper::Light();
}

Vector3 Stage::InFrontAt(Vector3 at, float z) const {
    // Along the camera's ray through the point, so a mark covers exactly that spot on the screen.
    if (!_mCamera) return {at.x, at.y, z};
    Vector3 eye = _mCamera->transform()->position();
    if (at.z == eye.z) return at;
    // Scales the eye-to-point vector to the wanted depth. With the eye at z -10 and x 0, a point
    // at x 4, z 0 moved to z -0.75 is scaled by 9.25 / 10 and lands at x 3.7. Equal depths
    // returned above, as they would divide by zero.
    return eye + (at - eye) * ((z - eye.z) / (at.z - eye.z));
}

Vector3 Stage::ObstacleEdge(Vector3 from, Vector3 to) const {
    constexpr float kStep = 0.04f;
    Vector3 d = to - from;
    float length = d.magnitude();
    // Samples every 0.04 units: a length of 0.1 gives two, at 0.04 and 0.08. Below one step there
    // are none, so a zero length is never divided by. The result may lie up to a step inside the
    // obstacle.
    int steps = static_cast<int>(length / kStep);
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = from + d * (static_cast<float>(i) * kStep / length);
        if (HitTestAnything2D(p)) return p;
    }
    return to;
}

void Stage::SetPaused(bool paused) {
    Line* line = _line.get();
    auto points = line ? line->Points() : std::vector<Vector3>{};
    if (paused && !points.empty()) {
        StopDrawSe();
        // One marker serves the whole stage: made at the first pause, then only moved, shown and
        // hidden.
        if (!_pauseMarker) {
            engine::Entik* prefab = engine::Resources::LoadPrefab("StrokePause");
            engine::Entik* marker = prefab ? engine::Instantiate(prefab, Container()) : nullptr;
            _pauseMarker = marker ? marker->GetComponent<StrokePauseMarker>() : nullptr;
        }
        if (_pauseMarker) {
            _pauseMarker->transform()->set_position(InFrontAt(points.back(), kPauseZ));
            _pauseMarker->entik()->SetActive(true);
        }
    } else if (_pauseMarker) {
        _pauseMarker->entik()->SetActive(false);
    }
}

StrokePauseMarker* Stage::pauseMarker() const {
    StrokePauseMarker* m = _pauseMarker.get();
    return m && m->entik()->activeSelf() ? m : nullptr;
}

void Stage::StopDrawSe() {
    // The flag lets every caller stop the pencil freely; the sound manager is told once per start.
    if (!_isDrawSe) return;
    _isDrawSe = false;
    if (auto* sound = ZoLib::SoundManager::I()) sound->StopDrawSe();
}

void Stage::OnDestroy() { StopDrawSe(); }

void Stage::TouchEnd(Vector3) {
    if (_hapTicInterval) _hapTicInterval->Pause();
    StopDrawSe();
    SetPaused(false);
    if (Line* line = _line.get()) {
        if (line->IsDraw()) {
            // The line finishes in a coroutine run by the stage, so `_line` can be released below
            // while it is still at work.
            StartCoroutine(line->Done());
        } else {
            engine::Entik* prefab = engine::Resources::LoadPrefab("DrawPoint");
            engine::Entik* marker = prefab ? engine::Instantiate(prefab, Container()) : nullptr;
            if (marker && !line->Points().empty()) marker->transform()->set_position(line->FirstPoint());
            engine::Object::Destroy(line->entik());
        }
    }
    _line = nullptr;
    // Any first touch end starts the stage objects, even a mere tap that left only a point.
    if (_isFirstLine) {
        _isFirstLine = false;
        for (auto& object : _stageObjects)
            if (object) object->PlayStart();
    }
}

bool Stage::HitTestAnything2D(Vector3 point) const {
    float z = _mCamera ? _mCamera->transform()->position().z : point.z;
    // The ray runs straight along z from the camera's depth, keeping the point's own x and y, so
    // perspective does not shift the test.
    engine::Ray ray({point.x, point.y, z}, {0, 0, 1});
    return static_cast<bool>(engine::Physics2D::GetRayIntersection(ray));
}

void Stage::Update() {
    if (_isDrawSe) {
        // A stroke cut off by the end of play gets no touch end here: the pencil stops anyway.
        _drawSeIdle += engine::Time::deltaTime();
        if (_status != kStatus::Playing || !_line || _drawSeIdle >= kDrawSeIdleSeconds) StopDrawSe();
    }
    if (_status != kStatus::Playing && pauseMarker()) SetPaused(false);
    // After a reset the button flag is left as it was.
    if (_status == kStatus::Reset) return;
    auto* playing = App::Core::PlayingDataManager::I();
    if (_status != kStatus::Playing || _isFirstLine) {
        playing->SetNeedBtnResetAppear(false);
        return;
    }
    // Counts from the end of the first stroke, because the return above holds it until then.
    _playElapsedTime += engine::Time::deltaTime();
    float t = _playElapsedTime;
    bool flag;
    if (t <= 5.0f) {
        flag = false;
    } else if (t >= 10.0f) {
        flag = true;
    } else {
        flag = true;
        // Between 5 and 10 seconds the button waits until no ball is faster than 0.1 units per
        // second (0.01 squared). At 7 seconds a ball moving at 0.2 gives 0.04 and holds it back;
        // from 10 seconds on it shows regardless.
        for (auto& ball : _balls)
            if (ball && ball->Velocity().sqrMagnitude() > 0.01f) flag = false;
    }
    playing->SetNeedBtnResetAppear(flag);
}

}  // namespace App::Vorro
