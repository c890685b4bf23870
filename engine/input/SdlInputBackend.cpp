/*
 * Translates SDL pointer events into engine events as they arrive and holds them in one queue
 * until the next Poll takes the lot. Positions are converted while an event is being queued, not
 * at Poll, so the window and pixel sizes must be current before the event is handled. Finger
 * events also go through a map from SDL's ids to small ids, filled on touch down and emptied on
 * lift or loss of focus.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// The floor of 1 keeps FromWindow from dividing by zero when a size of 0 is reported.
void SdlInputBackend::SetWindowSize(int width, int height) {
    windowWidth_ = static_cast<float>(std::max(width, 1));
    windowHeight_ = static_cast<float>(std::max(height, 1));
    if (!pixelSizeSet_) {
        pixelWidth_ = windowWidth_;
        pixelHeight_ = windowHeight_;
    }
}

void SdlInputBackend::SetPixelSize(int width, int height) {
    pixelWidth_ = static_cast<float>(std::max(width, 1));
    pixelHeight_ = static_cast<float>(std::max(height, 1));
    // From here on SetWindowSize leaves the pixel size alone, so a resize needs another call of
    // this method.
    pixelSizeSet_ = true;
}

// With a 400x300 window and 800x600 pixels, the point (10, 0) becomes (20, 599) and (10, 299)
// becomes (20, 1).
Vector2 SdlInputBackend::FromWindow(float x, float y) const {
    float sx = pixelWidth_ / windowWidth_;
    float sy = pixelHeight_ / windowHeight_;
    // The top row of pixels (y = 0 in window coordinates) is row height - 1 from the bottom;
    // touches on the very edge stay on the screen.
    return {std::clamp(x * sx, 0.0f, pixelWidth_ - 1.0f), std::clamp(pixelHeight_ - 1.0f - y * sy, 0.0f, pixelHeight_ - 1.0f)};
}

Vector2 SdlInputBackend::FromFraction(float x, float y) const {
    return FromWindow(x * windowWidth_, y * windowHeight_);
}

// Returns -1 for an unknown finger unless `create` is set. With ids 0 and 2 in use, a new finger
// gets 1.
int SdlInputBackend::FingerFor(int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; })) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

void SdlInputBackend::ReleaseFinger(int64_t sdlFinger) { fingers_.erase(sdlFinger); }

bool SdlInputBackend::HandleEvent(const SDL_Event& event) {
    auto mouseButton = [](Uint8 b) {
        switch (b) {
            case SDL_BUTTON_LEFT: return 0;
            case SDL_BUTTON_RIGHT: return 1;
            case SDL_BUTTON_MIDDLE: return 2;
            default: return -1;
        }
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            queued_.push_back({InputEventType::MouseMove, FromWindow(static_cast<float>(event.motion.x),
                                                                     static_cast<float>(event.motion.y))});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = mouseButton(event.button.button);
            // Buttons other than these three are left unqueued and reported as not handled.
            if (button < 0) return false;
            auto type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
            queued_.push_back(
                {type, FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), button});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            int64_t sdlFinger = static_cast<int64_t>(event.tfinger.fingerId);
            int finger = FingerFor(sdlFinger, event.type == SDL_FINGERDOWN);
            if (finger < 0) return false;  // motion or lift of a finger we never saw go down
            InputEventType type = event.type == SDL_FINGERDOWN     ? InputEventType::TouchDown
                                  : event.type == SDL_FINGERMOTION ? InputEventType::TouchMove
                                                                   : InputEventType::TouchUp;
            queued_.push_back({type, FromFraction(event.tfinger.x, event.tfinger.y), 0, finger});
            // The id is freed only after the lift is queued; the next finger down may reuse it.
            if (event.type == SDL_FINGERUP) ReleaseFinger(sdlFinger);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetWindowSize(event.window.data1, event.window.data2);
                return false;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                for (auto& [sdlFinger, finger] : fingers_)
                    queued_.push_back({InputEventType::TouchCancel, {}, 0, finger});
                // Later motion or lift of a cancelled finger finds no entry and is dropped until
                // that finger touches down again.
                fingers_.clear();
            }
            return false;
        default:
            return false;
    }
}

// The frame number is ignored: whatever arrived since the last call belongs to the frame now
// asking. Events are appended after anything already in `out`.
void SdlInputBackend::Poll(long long, std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

}  // namespace engine
