/*
 * Fills a scrolling grid with copies of three tile templates and sorts each press into a drag or a
 * tap. Show rebuilds the tiles from the saved cleared flags and then scrolls, so a tile keeps the
 * state it was built with until the next Show. A press starts in OnPointerDown, is followed by
 * polling in Update and is decided in OnPointerUp; once it has strayed past TapSlop it stays a
 * drag. The scroll position is written in SetScroll alone, which clamps it to what the content
 * overhangs the viewport.
 */
#include "game/ui/UIStageMapController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/TextBase.h"
#include "game/core/CallAfter.h"
#include "game/core/FloatExtension.h"
#include "game/data/UserDataHelper.h"

namespace App::Core {

void UIStageMapController::Reflect(engine::Reflector& r) {
    r("_mViewport", _mViewport);
    r("_mContent", _mContent);
    r("_mClearedTile", _mClearedTile);
    r("_mNextTile", _mNextTile);
    r("_mLockedTile", _mLockedTile);
    r("_mLockedNotice", _mLockedNotice);
    r("Columns", Columns);
    r("Pitch", Pitch);
    r("Padding", Padding);
    r("TapSlop", TapSlop);
    r("NoticeSeconds", NoticeSeconds);
}

// The templates are switched off here and their copies are switched on one by one in Build.
// Columns is raised to at least 1 because Build and ScrollToTile divide by it.
void UIStageMapController::Awake() {
    for (auto* t : {_mClearedTile.get(), _mNextTile.get(), _mLockedTile.get()})
        if (t) t->SetActive(false);
    if (_mLockedNotice) _mLockedNotice->SetActive(false);
    Columns = std::max(Columns, 1);
}

// Counts up from 1 and stops at the first gap: with stages 1, 2 and 4 cleared the answer is 3.
int UIStageMapController::FirstUnclearedStage() {
    int n = 1;
    while (UserDataHelper::IsClear(n)) ++n;
    return n;
}

// A cleared stage beyond the gap still counts as cleared: with 3 as the first uncleared and 4
// cleared, 4 is Cleared and an uncleared 5 is Locked.
UIStageMapController::kTile UIStageMapController::TileState(int stageNo, int firstUncleared) {
    if (stageNo == firstUncleared) return kTile::Next;
    return UserDataHelper::IsClear(stageNo) ? kTile::Cleared : kTile::Locked;
}

void UIStageMapController::Show(int stageCount) {
    entik()->SetActive(true);
    Build(stageCount);
    // Has to follow Build, which makes the tiles searched here and resets the scroll to 0.
    ScrollToTile(FirstUnclearedStage());
    engine::Trace::Write("stage_map", {{"tiles", static_cast<int>(_mTiles.size())}});
}

void UIStageMapController::Hide() {
    // Drops a press still in progress, so Update does not go on dragging when the map is shown
    // again.
    _mPressed = false;
    entik()->SetActive(false);
}

void UIStageMapController::OnClickBack() {
    if (DelegateOnBack) DelegateOnBack();
}

void UIStageMapController::Build(int stageCount) {
    for (auto& tile : _mTiles)
        if (tile.entik) engine::Entik::DestroyImmediate(tile.entik.get());
    _mTiles.clear();
    if (!_mContent) {
        engine::Log::Error("UIStageMapController: no content set; the map stays empty");
        return;
    }
    const int next = FirstUnclearedStage();
    // Tiles for the list as downloaded; a player who has cleared past its end (a longer list
    // before) still finds where play goes on.
    std::vector<int> numbers;
    for (int n = 1; n <= std::max(stageCount, 0); ++n) numbers.push_back(n);
    // The extra tile makes number and position differ: with 10 entries and 12 stages cleared,
    // stage 13 sits at index 10. Cells are therefore worked out from the index, not the number.
    if (next > std::max(stageCount, 0)) numbers.push_back(next);
    const float width = Columns * Pitch;
    for (size_t i = 0; i < numbers.size(); ++i) {
        int n = numbers[i];
        kTile state = TileState(n, next);
        engine::Entik* original = state == kTile::Cleared ? _mClearedTile.get()
                                  : state == kTile::Next  ? _mNextTile.get()
                                                          : _mLockedTile.get();
        if (!original) continue;
        engine::Entik* copy = engine::Instantiate(original, _mContent->transform());
        copy->set_name("Tile" + std::to_string(n));
        if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
            // With 4 columns, pitch 160 and padding 40, index 5 is row 1, column 1, and its centre
            // lies at x = -320 + 240 = -80 and y = -40 - 240 = -280 from the top centre of the
            // content.
            int row = static_cast<int>(i) / Columns, column = static_cast<int>(i) % Columns;
            rect->set_anchorMin({0.5f, 1.0f});
            rect->set_anchorMax({0.5f, 1.0f});
            rect->set_pivot({0.5f, 0.5f});
            rect->set_anchoredPosition({-width * 0.5f + Pitch * (column + 0.5f), -Padding - Pitch * (row + 0.5f)});
        }
        if (auto* number = copy->transform()->Find("Number")) {
            if (auto* label = number->entik()->GetComponent<engine::TextBase>()) label->set_text(std::to_string(n));
        }
        copy->SetActive(true);
        _mTiles.push_back({n, state, copy});
    }
    // Rounds up so that a part-filled last row counts: 13 tiles in 4 columns give 16 / 4 = 4 rows.
    int rows = (static_cast<int>(numbers.size()) + Columns - 1) / Columns;
    _mContent->set_sizeDelta({width, Padding * 2 + Pitch * rows});
    SetScroll(0.0f);
}

float UIStageMapController::MaxScroll() const {
    if (!_mContent || !_mViewport) return 0.0f;
    // Content shorter than the viewport gives 0, which pins the grid to its top.
    return std::max(0.0f, _mContent->sizeDelta().y - _mViewport->rect().height);
}

void UIStageMapController::SetScroll(float offset) {
    _mScroll = std::clamp(offset, 0.0f, MaxScroll());
    if (_mContent) _mContent->set_anchoredPosition({0.0f, _mScroll});
}

// The tile of the stage to play next sits in the upper part of the view.
void UIStageMapController::ScrollToTile(int stageNo) {
    for (size_t i = 0; i < _mTiles.size(); ++i) {
        if (_mTiles[i].stageNo != stageNo) continue;
        int row = static_cast<int>(i) / Columns;
        // Leaves one row visible above the tile: row 2 at pitch 160 scrolls to 160. Row 0 gives
        // -160, which SetScroll clamps to 0.
        SetScroll(Pitch * row - Pitch);
        return;
    }
}

const UIStageMapController::Tile* UIStageMapController::TileAt(engine::Vector2 screenPoint) const {
    // Tiles scrolled out of the viewport keep their rectangles, so without this test a press
    // outside it could hit one.
    if (_mViewport && !_mViewport->ContainsScreenPoint(screenPoint)) return nullptr;
    for (const auto& tile : _mTiles) {
        auto* rect = tile.entik ? tile.entik->GetComponent<engine::RectTransform>() : nullptr;
        if (rect && rect->ContainsScreenPoint(screenPoint)) return &tile;
    }
    return nullptr;
}

void UIStageMapController::TapStage(int stageNo) {
    auto it = std::find_if(_mTiles.begin(), _mTiles.end(), [&](const Tile& t) { return t.stageNo == stageNo; });
    if (it == _mTiles.end()) return;
    if (it->state == kTile::Locked) {
        ShowLockedNotice();
        return;
    }
    engine::Trace::Write("stage_map_play", {{"stage", stageNo}, {"cleared", it->state == kTile::Cleared}});
    if (DelegateOnPlay) DelegateOnPlay(stageNo);
}

bool UIStageMapController::IsLockedNoticeShown() const { return _mLockedNotice && _mLockedNotice->activeSelf(); }

void UIStageMapController::ShowLockedNotice() {
    if (!_mLockedNotice) return;
    _mLockedNotice->SetActive(true);
    // A second tap while the notice is up raises the serial, so the timer of the first finds a
    // different number and leaves the notice alone; only the latest timer hides it.
    int serial = ++_mNoticeSerial;
    engine::Ref<UIStageMapController> self(this);
    ZoLib::CallAfter(this, ZoLib::FloatExtension::WithTimeScale(NoticeSeconds), [self, serial] {
        if (self && self->_mNoticeSerial == serial && self->_mLockedNotice) self->_mLockedNotice->SetActive(false);
    });
}

// Converts pointer pixels to the canvas units of the scroll: at scale 2 a drag of 100 pixels moves
// the grid 50 units. The fallback of 1 keeps the division in Update defined.
float UIStageMapController::PixelsPerUnit() const {
    auto* rect = GetComponent<engine::RectTransform>();
    float s = rect ? rect->localToScreen().UniformScale() : 1.0f;
    return s > 0.0f ? s : 1.0f;
}

void UIStageMapController::OnPointerDown(const engine::PointerEventData& data) {
    _mPressed = true;
    _mPointerId = data.pointerId;
    _mPressPosition = data.position;
    // Update works from this starting offset and the whole distance dragged, so rounding does not
    // add up over the frames.
    _mPressScroll = _mScroll;
    _mMoved = 0.0f;
}

void UIStageMapController::Update() {
    if (!_mPressed) return;
    engine::Vector2 at = _mPressPosition;
    // A negative pointer id is read as the mouse, others as touch fingers.
    if (_mPointerId < 0) {
        engine::Vector3 mouse = engine::Input::mousePosition();
        at = {mouse.x, mouse.y};
    } else {
        for (const auto& touch : engine::Input::touches())
            if (touch.fingerId == _mPointerId) at = touch.position;
    }
    // Keeps the furthest distance, so a drag that returns to its start does not end as a tap.
    _mMoved = std::max(_mMoved, (at - _mPressPosition).magnitude());
    // Dragging up brings the lower rows into view.
    if (_mMoved > TapSlop) SetScroll(_mPressScroll + (at.y - _mPressPosition.y) / PixelsPerUnit());
}

void UIStageMapController::OnPointerUp(const engine::PointerEventData& data) {
    if (!_mPressed) return;
    _mPressed = false;
    // The release point counts too, since the pointer may have moved after the last Update.
    _mMoved = std::max(_mMoved, (data.position - _mPressPosition).magnitude());
    if (_mMoved > TapSlop) return;
    if (const Tile* tile = TileAt(_mPressPosition)) TapStage(tile->stageNo);
}

}  // namespace App::Core
