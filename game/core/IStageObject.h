#pragma once
// A stage object that waits, held in place, until the first stroke of the stage ends.
namespace App::Vorro {

class IStageObject {
public:
    virtual ~IStageObject() = default;
    virtual void PlayStart() = 0;
};

}  // namespace App::Vorro
