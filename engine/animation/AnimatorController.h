#pragma once
// The state machine an Animator plays: parameters, layers of states with clips, transitions on
// parameter conditions, state behaviours and the bones its IK pass may move. Loaded from
// "*.controller.json" resources (Resources::Load<AnimatorController>("Animators/BallEye")).
//
// File format:
//   {"parameters": [{"name": "IdleOffset", "type": "float", "default": 0},   float|int|bool|trigger
//                   {"name": "Appear", "type": "trigger"}],
//    "ikBones": {"leftHand": "Hips/Spine/LeftArm/LeftForeArm/LeftHand",      end bones below the
//                "rightHand": "...", "leftFoot": "...", "rightFoot": "...",   animated entik; each
//                "head": "Hips/Spine/Neck/Head"},                            limb is the end bone,
//                                                                            its parent and theirs
//    "layers": [{
//      "name": "Base Layer", "ikPass": false, "defaultState": "Idle",   default: the first state
//      "states": [{"name": "Idle", "clip": "Animations/EyeIdle",   clip resource name (optional)
//                  "speed": 1, "loop": true,                         loop default: the clip's flag
//                  "cycleOffset": "IdleOffset",     a number, or the name of a float parameter
//                  "behaviours": [{"type": "BallEyeIdleCycleSetter", "someField": 2}]}],
//      "transitions": [{"from": "Idle",             a state name, or "any"
//                       "to": "Blink",
//                       "conditions": [{"parameter": "Appear", "mode": "if"},
//                                      {"parameter": "Speed", "mode": "greater", "threshold": 0.1}],
//                       "hasExitTime": false, "exitTime": 1.0, "duration": 0,
//                       "canTransitionToSelf": false}]}]}     (only for "any" transitions)
//
// Condition modes: "if"/"ifNot" on bool and trigger parameters; "greater"/"less" on float and
// int; "equals"/"notEqual" on int and float. A transition fires when all its conditions hold and,
// with an exit time, once the state has run that many loops (normalized, cycle offset left out).
// "any" transitions are tried first, then those of the current state, in file order; at most one
// fires per layer per evaluation, and it consumes the triggers its "if" conditions read.
// Transitions are immediate: "duration" is kept but nothing is cross-faded.
//
// Bad input never stops a load: each problem gives one error line naming the file and the place
// ("layers[0].transitions[2].to") and the entry is dropped or given a safe default; a file that is
// not JSON gives a controller with no layers, which animates nothing.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;  // index into the controller's parameters
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    std::shared_ptr<AnimationClip> clip;  // may be null: the state only keeps time
    float speed = 1.0f;
    bool loop = false;
    float cycleOffset = 0.0f;
    int cycleOffsetParameter = -1;  // float parameter index read instead of cycleOffset
    // The behaviours as the file describes them; animators play copies.
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorControllerLayer {
    std::string name;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Paths of the end bones the IK pass moves; empty entries are not solved.
struct AnimatorIKBones {
    std::array<std::string, 4> goals;  // indexed by AvatarIKGoal
    std::string head;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    AnimatorIKBones ikBones;

    // Index of the parameter with this name hash, or -1.
    int FindParameter(int nameHash) const;
    // Index of the state with this short-name or full-path hash in `layer`, or -1.
    int FindState(int layer, int nameHash) const;

    // Builds a controller from file text; `source` names the file in error lines. Clips are
    // loaded through Resources by name.
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, const std::string& source);
};

// The resource loader for "*.controller.json".
std::shared_ptr<Asset> LoadAnimatorControllerFile(const std::string& path, const std::string& name);

}  // namespace engine
