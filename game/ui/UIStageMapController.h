#pragma once
// The stage map: a scrolling grid of numbered tiles, one per entry of the stage list as
// downloaded (any length), each cleared, next (the first stage not yet cleared, highlighted) or
// locked, read from the saved cleared flags. A tap on a cleared tile or the next one asks to play
// that stage; a locked tile only says it is locked. A drag scrolls the grid; back asks to leave.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DelegateDefine.h"

namespace App::Core {

class UIStageMapController : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    VORRO_COMPONENT_NS(UIStageMapController, "App.Core")
public:
    enum class kTile : int32_t { Cleared = 0, Next = 1, Locked = 2 };

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;

    // Opens the map for a stage list of `stageCount` entries.
    void Show(int stageCount);
    void Hide();
    bool IsShown() const { return entik()->activeSelf(); }
    void OnClickBack();
    // What a tap on the tile of stage `stageNo` does (tests and the pointer handling).
    void TapStage(int stageNo);

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // The smallest stage number n >= 1 not marked cleared: where play resumes.
    static int FirstUnclearedStage();
    static kTile TileState(int stageNo, int firstUncleared);

    struct Tile {
        int stageNo;
        kTile state;
        engine::Ref<engine::Entik> entik;
    };
    const std::vector<Tile>& Tiles() const { return _mTiles; }
    // The tile whose rectangle holds a screen point; null for none.
    const Tile* TileAt(engine::Vector2 screenPoint) const;
    float ScrollOffset() const { return _mScroll; }
    float MaxScroll() const;
    // Canvas units the grid is moved up by (0: its top row in view), clamped.
    void SetScroll(float offset);
    bool IsLockedNoticeShown() const;

    engine::Event<int> DelegateOnPlay;
    DelegateDefine::Delegate DelegateOnBack;

    int Columns = 4;
    float Pitch = 160.0f;       // canvas units from one tile's centre to the next
    float Padding = 40.0f;      // above the first row and below the last
    float TapSlop = 12.0f;      // pixels a press may move and still count as a tap
    float NoticeSeconds = 1.6f;

private:
    void Build(int stageCount);
    void ScrollToTile(int stageNo);
    void ShowLockedNotice();
    float PixelsPerUnit() const;

    engine::Ref<engine::RectTransform> _mViewport;
    engine::Ref<engine::RectTransform> _mContent;
    // Inactive templates in the scene, copied for each tile; each has a "Number" label child.
    engine::Ref<engine::Entik> _mClearedTile;
    engine::Ref<engine::Entik> _mNextTile;
    engine::Ref<engine::Entik> _mLockedTile;
    engine::Ref<engine::Entik> _mLockedNotice;

    std::vector<Tile> _mTiles;
    float _mScroll = 0.0f;
    bool _mPressed = false;
    int _mPointerId = -1;
    engine::Vector2 _mPressPosition;
    float _mPressScroll = 0.0f;
    float _mMoved = 0.0f;  // the furthest the press has gone from where it began, in pixels
    int _mNoticeSerial = 0;
};

}  // namespace App::Core
