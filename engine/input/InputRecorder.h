#pragma once
// Records a play: wraps the backend that feeds the game (the window, usually) and keeps every
// event with the frame that saw it, so the play can be saved as an input script (the format of
// ScriptedInput.h) and replayed exactly.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

class InputRecorder : public InputBackend {
public:
    explicit InputRecorder(std::unique_ptr<InputBackend> source) : source_(std::move(source)) {}

    InputBackend* source() const { return source_.get(); }
    const std::vector<ScriptedInput::Entry>& entries() const { return entries_; }

    // The recording as an input script; `screen` is written when given.
    std::string ToJson(std::optional<Vector2> screen = std::nullopt) const;
    // Writes the script; false (with one error line) when the file cannot be written.
    bool Save(const std::string& path, std::optional<Vector2> screen = std::nullopt) const;

    void Poll(long long frame, std::vector<InputEvent>& out) override;

    // Turns each position the source reports into the one the recording keeps (for example a
    // fixed reference screen size while the rendering resolution changes); the game still gets
    // the source's own positions.
    using PositionMapper = std::function<Vector2(Vector2)>;
    void SetPositionMapper(PositionMapper mapper) { mapper_ = std::move(mapper); }

private:
    std::unique_ptr<InputBackend> source_;
    std::vector<ScriptedInput::Entry> entries_;
    PositionMapper mapper_;
};

}  // namespace engine
