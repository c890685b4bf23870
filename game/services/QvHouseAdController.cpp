#include "game/services/QvHouseAdController.h"

#include "engine/core/Log.h"
#include "engine/core/OpenURL.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"

void QvHouseAdController::Reflect(engine::Reflector& r) {
    r("PlayOnStart", PlayOnStart);
    r("VideoClips", VideoClips);
    r("Links", Links);
    r("Titles", Titles);
    r("_mContentsObject", _mContentsObject);
    r("_mTextTitle", _mTextTitle);
}

engine::VideoPlayer* QvHouseAdController::VideoPlayer() {
    if (auto* player = _mVideoPlayer.get()) return player;
    auto* player = entik()->GetComponent<engine::VideoPlayer>();
    if (!player) {
        if (!_mReportedNoPlayer) engine::Log::Error("QvHouseAdController: " + entik()->name() + " has no VideoPlayer");
        _mReportedNoPlayer = true;
        return nullptr;
    }
    player->set_playOnAwake(false);
    // The player is destroyed with (or before) this component, so the listener never outlives it.
    player->prepareCompleted().Add([this](engine::VideoPlayer& p) { OnCompletePrepare(p); });
    // A clip that cannot be played (the player has said which, once) leaves nothing on show.
    player->errorReceived().Add([this](engine::VideoPlayer&, const std::string&) { Hide(); });
    _mVideoPlayer = engine::Ref<engine::VideoPlayer>(player);
    return player;
}

void QvHouseAdController::PlayRandom() {
    if (VideoClips.empty()) {
        if (!_mReportedBadLists) engine::Log::Error("QvHouseAdController: " + entik()->name() + " has no video clips");
        _mReportedBadLists = true;
        // Nothing to show: no empty panel on screen either.
        Hide();
        return;
    }
    if (auto* contents = _mContentsObject.get()) contents->SetActive(true);
    if ((Links.size() != VideoClips.size() || Titles.size() != VideoClips.size()) && !_mReportedBadLists) {
        engine::Log::Error("QvHouseAdController: " + entik()->name() + " lists " + std::to_string(VideoClips.size()) +
                           " clips, " + std::to_string(Links.size()) + " links and " + std::to_string(Titles.size()) +
                           " titles; a clip without a title shows none and one without a link opens nothing");
        _mReportedBadLists = true;
    }
    _mCurrentVideoIndex = engine::Random::Range(0, static_cast<int>(VideoClips.size()));
    auto index = static_cast<size_t>(_mCurrentVideoIndex);
    if (auto* title = _mTextTitle.get()) title->set_text(index < Titles.size() ? Titles[index] : std::string());
    auto* player = VideoPlayer();
    if (!player) return;
    player->set_clip(VideoClips[index]);
    // A clip missing from the resources was named when the list was read; show nothing for it.
    if (!VideoClips[index]) {
        Hide();
        return;
    }
    player->Prepare();
}

void QvHouseAdController::Hide() {
    if (auto* contents = _mContentsObject.get()) contents->SetActive(false);
}

void QvHouseAdController::OnCompletePrepare(engine::VideoPlayer& player) {
    if (auto* contents = _mContentsObject.get()) contents->SetActive(true);
    player.Play();
}

void QvHouseAdController::Stop() {
    if (auto* player = _mVideoPlayer.get()) player->Stop();
    Hide();
}

void QvHouseAdController::OnClick() {
    auto index = static_cast<size_t>(_mCurrentVideoIndex);
    if (index >= Links.size()) return;
    engine::OpenURL(Links[index]);
}

void QvHouseAdController::Start() {
    if (PlayOnStart) PlayRandom();
}

void QvHouseAdController::OnDestroy() {
    // The player on this object goes with the controller, also when it was never used.
    auto* player = _mVideoPlayer.get();
    if (!player) player = entik()->GetComponent<engine::VideoPlayer>();
    if (!player) return;
    player->Stop();
    player->set_targetImage(nullptr);
    player->set_targetMaterialRenderer(nullptr);
    engine::Object::Destroy(player);
    _mVideoPlayer = {};
}
