#pragma once
// An animator controller: the parameters, layers, states and transitions an Animator plays.
// Controllers are designer data, JSON files under content/anim/ loaded by key:
//
//   { "parameters": [ { "name": "Locomotion", "type": "Float", "default": 0 } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Locomotion",
//                   "states": [ { "name": "Locomotion", "length": 1.0, "loop": true,
//                                 "blend": { "parameter": "Locomotion",
//                                            "motions": [ { "name": "Idle", "threshold": 0 },
//                                                         { "name": "Walk", "threshold": 0.5 } ] },
//                                 "events": [ { "time": 0.5, "function": "Step" } ] } ],
//                   "transitions": [ { "from": "Any", "to": "Jump", "duration": 0.1,
//                                      "conditions": [ { "parameter": "Jump", "mode": "If" } ] } ] } ] }
//
// States have a length in seconds (there are no clips to measure); times are normalised to it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is true
};

struct BlendMotionDef {
    std::string name;
    float threshold = 0.0f;
};

struct AnimationEventDef {
    float time = 0.0f;  // normalised within the state
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;  // seconds
    float speed = 1.0f;
    bool loop = true;
    std::string blendParameter;  // empty: a single motion
    std::vector<BlendMotionDef> motions;
    std::vector<AnimationEventDef> events;
};

struct AnimatorConditionDef {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransitionDef {
    std::string from;  // a state name, or "Any"
    std::string to;
    float duration = 0.25f;  // seconds
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of `from` after which it may leave
    std::vector<AnimatorConditionDef> conditions;
};

struct AnimatorLayerDef {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    int FindState(const std::string& name) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    int FindParameter(const std::string& name) const;

    // Parses a controller document; null with `error` set when it is malformed.
    static std::shared_ptr<const AnimatorController> FromJsonText(const std::string& text, const std::string& name,
                                                                  std::string* error = nullptr);
    // content/anim/<key>.json, loaded once per process; null (and an error logged) if missing
    // or malformed.
    static std::shared_ptr<const AnimatorController> Load(const std::string& key);
    // The content folder (default: the content root, engine/content/ContentRoot.h).
    static void SetContentDirectory(std::string dir);
    static std::string ContentDirectory();
};

}  // namespace engine
