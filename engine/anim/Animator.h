#pragma once
// Plays an AnimatorController: per layer a current state (and, during a cross-fade, the
// next one) with a normalised time, parameters that drive blends and transitions, and
// animation events fired as their times pass. Animators advance in FramePhase::Animate.
// There is no skinning here: the window build poses its primitive characters from
// GetLayerPose and the parameters.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/base/Component.h"
#include "engine/base/Event.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // whole part: loops done
    float length = 0.0f;          // seconds
    float speed = 1.0f;
    bool loop = true;
    bool IsName(const std::string& n) const { return name == n; }
};

struct AnimationEvent {
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
    float time = 0.0f;  // normalised time of the event in its state
    std::string stateName;
    int layer = 0;
    float weight = 1.0f;  // the state's share of the layer times the layer's weight
};

// Behaviours on the animator's object that implement this hear its animation events.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

class Animator : public Behaviour {
public:
    std::string controller;  // content key, loaded at Awake
    float speed = 1.0f;
    bool applyRootMotion = false;

    template <class V>
    void Visit(V& v) {
        v("controller", controller);
        v("speed", speed);
        v("applyRootMotion", applyRootMotion);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Back to the default states and parameter values.
    void Rebind();

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // Layer -1: the first layer with that state. A time of kKeepTime keeps the time of a state
    // that is already playing and starts others at 0.
    void Play(const std::string& state, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(const std::string& state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(const std::string& state, float fixedDuration, int layer = -1, float fixedTimeOffset = 0.0f);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, const std::string& state) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // What the window build draws from, per layer.
    struct LayerPose {
        std::string state;
        float normalizedTime = 0.0f;
        std::string nextState;  // empty unless cross-fading
        float nextNormalizedTime = 0.0f;
        float transition = 0.0f;  // 0..1 share of the next state
        float weight = 1.0f;
        std::vector<std::pair<std::string, float>> motions;  // blend weights of the current state
    };
    LayerPose GetLayerPose(int layer) const;
    // The name of the state a layer mostly shows: the next one once a cross-fade is past its
    // middle, else the current one; empty for a layer that is not there. Unlike
    // GetLayerPose it copies nothing, so per-frame callers use it.
    std::string_view ShownStateName(int layer) const;
    struct ParameterValue {
        std::string name;
        AnimatorParameterType type;
        float value;  // bools and triggers as 0 / 1
    };
    const std::vector<ParameterValue>& parameters() const { return params_; }

    Event<const AnimationEvent&> onAnimationEvent;

    // Advances by dt seconds of game time (the frame loop calls it).
    void Advance(float dt);

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;  // normalised
    };
    struct Layer {
        Playing current, next;
        bool fading = false;
        float fadeElapsed = 0.0f, fadeDuration = 0.0f;
        float weight = 1.0f;
    };
    ParameterValue* Param(const std::string& name, AnimatorParameterType type, bool logMissing) const;
    int ResolveLayer(const std::string& state, int layer) const;
    void StartFade(int layer, int state, float seconds, float startTime);
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    void FireEvents(int layer, const Playing& p, float from, float to, float weight);
    std::vector<std::pair<std::string, float>> BlendWeights(const AnimatorStateDef& s) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Layer> layers_;
    mutable std::vector<ParameterValue> params_;
    bool registered_ = false;
};

}  // namespace engine
