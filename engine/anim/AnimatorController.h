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
// The files load through Definitions<AnimatorController> (content rules: a misspelt member is
// an error naming it), keyed by file name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

}  // namespace engine

template <>
struct engine::data::EnumNames<engine::AnimatorParameterType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
        return n;
    }
};
template <>
struct engine::data::EnumNames<engine::AnimatorConditionMode> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"If", 0},   {"IfNot", 1},  {"Greater", 2},
                                                   {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};
        return n;
    }
};

namespace engine {

namespace anim_detail {
// A parameter's "default": a number, or true / false for bools and triggers.
struct NumberOrFlag {
    float& value;
    static bool CheckJson(const data::Json& j, std::string& error) {
        if (j.is_boolean() || j.is_number()) return true;
        error = "expected a number or true or false";
        return false;
    }
    void ReadJson(const data::Json& j) { value = j.is_boolean() ? (j.get<bool>() ? 1.0f : 0.0f) : j.get<float>(); }
    void WriteJson(std::string& out) const { data::AppendJson(out, value); }
};
}  // namespace anim_detail

struct AnimatorParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is true
    template <class V>
    void Visit(V& v) {
        anim_detail::NumberOrFlag d{defaultValue};
        v("name", name);
        v("type", type);
        v("default", d);
    }
};

struct BlendMotionDef {
    std::string name;
    float threshold = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("threshold", threshold);
    }
};

struct AnimationEventDef {
    float time = 0.0f;  // normalised within the state
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
    template <class V>
    void Visit(V& v) {
        v("time", time);
        v("function", functionName);
        v("floatParameter", floatParameter);
        v("intParameter", intParameter);
        v("stringParameter", stringParameter);
    }
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;  // seconds
    float speed = 1.0f;
    bool loop = true;
    std::string blendParameter;  // empty: a single motion
    std::vector<BlendMotionDef> motions;
    std::vector<AnimationEventDef> events;

    // "blend": { "parameter": ..., "motions": [...] }, held in the state's own fields.
    struct BlendOf {
        std::string& parameter;
        std::vector<BlendMotionDef>& motions;
        template <class V>
        void Visit(V& v) {
            v("parameter", parameter);
            v("motions", motions);
        }
    };
    template <class V>
    void Visit(V& v) {
        BlendOf blend{blendParameter, motions};
        v("name", name);
        v("length", length);
        v("speed", speed);
        v("loop", loop);
        v("blend", blend);
        v("events", events);
    }
};

struct AnimatorConditionDef {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

struct AnimatorTransitionDef {
    std::string from;  // a state name, or "Any"
    std::string to;
    float duration = 0.25f;  // seconds
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of `from` after which it may leave
    std::vector<AnimatorConditionDef> conditions;
    template <class V>
    void Visit(V& v) {
        // "exitTime" present: the transition waits for it.
        std::optional<float> exit;
        if (hasExitTime) exit = exitTime;
        v("from", from);
        v("to", to);
        v("duration", duration);
        v("exitTime", exit);
        v("conditions", conditions);
        hasExitTime = exit.has_value();
        if (exit) exitTime = *exit;
    }
};

struct AnimatorLayerDef {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    int FindState(const std::string& name) const;
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("weight", defaultWeight);
        v("defaultState", defaultState);
        v("states", states);
        v("transitions", transitions);
    }
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    int FindParameter(const std::string& name) const;

    static constexpr const char* kContentPath = "anim";
    template <class V>
    void Visit(V& v) {
        v("parameters", parameters);
        v("layers", layers);
    }
    // What the fields cannot say alone: names present, positive lengths, states and
    // parameters that transitions and conditions name exist, a layer with states.
    bool Validate(std::string& error) const;
    // Unnamed layers become "Layer <n>", blend motions sorted by threshold.
    void Finish();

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
