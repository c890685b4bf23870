#pragma once
// The house ad: a short promotional video picked at random from a list, its title under it,
// and the video's link opened when it is tapped. The title screen plays it while shown.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entik.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

class QvHouseAdController : public engine::Component {
    VORRO_COMPONENT(QvHouseAdController)
public:
    // Parallel lists: Links[i] and Titles[i] belong to VideoClips[i].
    bool PlayOnStart = false;
    std::vector<std::shared_ptr<engine::VideoClip>> VideoClips;
    std::vector<std::string> Links;
    std::vector<std::string> Titles;

    // Shows the panel, picks a clip uniformly, prepares it and shows its title at once; the
    // video starts when the player reports it prepared. A picked clip that is missing or cannot
    // be decoded hides the panel, and so does an empty clip list.
    void PlayRandom();
    void OnCompletePrepare(engine::VideoPlayer& player);
    void Stop();
    // Opens the link of the clip on show (the button over the video calls it).
    void OnClick();

    int currentVideoIndex() const { return _mCurrentVideoIndex; }

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

private:
    // The player on this object, set up on first use; null (said once) when there is none.
    engine::VideoPlayer* VideoPlayer();
    void Hide();

    engine::Ref<engine::Entik> _mContentsObject;
    engine::Ref<engine::RichText> _mTextTitle;
    int _mCurrentVideoIndex = 0;
    engine::Ref<engine::VideoPlayer> _mVideoPlayer;
    bool _mReportedNoPlayer = false;
    bool _mReportedBadLists = false;
};
