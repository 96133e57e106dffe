/*
 * Runs layered state machines over an AnimatorController and reports what each layer is playing.
 * Rebind builds layers_ and params_ from the controller, so an index means the same layer in
 * layers_ and in controller_->layers. Play, CrossFade and the transitions inside Advance change
 * the same record: a current state and, during a fade, a next one. Advance moves time, fires
 * events and ends fades; the getters read the result. State times are fractions of the state's
 * length and keep counting past 1.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

namespace {
// Gives null when no runtime is current, so the destructor and OnDisable can still run after the
// runtime has gone.
AnimatorSystem* ExistingSystem() { return Runtime::HasCurrent() ? Runtime::Current().Find<AnimatorSystem>() : nullptr; }
bool Numeric(AnimatorParameterType t) { return t == AnimatorParameterType::Float || t == AnimatorParameterType::Int; }
}  // namespace

Animator::~Animator() {
    if (registered_)
        if (auto* s = ExistingSystem()) s->Remove(this);
}

void Animator::Awake() {
    if (!controller_ && !controller.empty()) SetController(AnimatorController::Load(controller));
}

void Animator::OnEnable() {
    AnimatorSystem::Current().Add(this);
    registered_ = true;
}

void Animator::OnDisable() {
    if (auto* s = ExistingSystem()) s->Remove(this);
    registered_ = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    if (controller_) controller = controller_->name;
    Rebind();
}

void Animator::Rebind() {
    layers_.clear();
    params_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) params_.push_back({p.name, p.type, p.defaultValue});
    for (const auto& l : controller_->layers) {
        Layer layer;
        // An unknown default state gives -1, which the max below turns into state 0. The first
        // layer gets full weight whatever its defaultWeight says, and SetLayerWeight refuses to
        // change it.
        int def = l.defaultState.empty() ? 0 : l.FindState(l.defaultState);
        layer.current.state = std::max(def, 0);
        layer.weight = layers_.empty() ? 1.0f : l.defaultWeight;
        layers_.push_back(layer);
    }
}

// Parameters ------------------------------------------------------------------------------

Animator::ParameterValue* Animator::Param(const std::string& key, AnimatorParameterType type, bool logMissing) const {
    for (auto& p : params_)
        if (p.name == key) {
            // Float and Int stand in for each other; Bool and Trigger must match exactly. A name
            // found with another type ends the search and is reported as missing.
            if (p.type == type || (Numeric(type) && Numeric(p.type))) return &p;
            break;
        }
    if (logMissing) Log::Warning("Animator on " + name() + ": parameter '" + key + "' does not exist");
    return nullptr;
}

void Animator::SetFloat(const std::string& key, float v) {
    // An Int parameter keeps whole numbers even when set as a float, cut toward zero: 2.7 is
    // stored as 2 and -2.7 as -2.
    if (auto* p = Param(key, AnimatorParameterType::Float, true))
        p->value = p->type == AnimatorParameterType::Int ? std::trunc(v) : v;
}
float Animator::GetFloat(const std::string& key) const {
    auto* p = Param(key, AnimatorParameterType::Float, true);
    return p ? p->value : 0.0f;
}
void Animator::SetInteger(const std::string& key, int v) {
    if (auto* p = Param(key, AnimatorParameterType::Int, true)) p->value = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& key) const {
    auto* p = Param(key, AnimatorParameterType::Int, true);
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetBool(const std::string& key, bool v) {
    if (auto* p = Param(key, AnimatorParameterType::Bool, true)) p->value = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& key) const {
    auto* p = Param(key, AnimatorParameterType::Bool, true);
    return p && p->value != 0.0f;
}
// Stays set until Advance takes a transition that names it, or until ResetTrigger or Rebind clears
// it.
void Animator::SetTrigger(const std::string& key) {
    if (auto* p = Param(key, AnimatorParameterType::Trigger, true)) p->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& key) {
    if (auto* p = Param(key, AnimatorParameterType::Trigger, true)) p->value = 0.0f;
}
bool Animator::HasParameter(const std::string& key) const {
    return std::any_of(params_.begin(), params_.end(), [&](const auto& p) { return p.name == key; });
}

// States ---------------------------------------------------------------------------------

int Animator::ResolveLayer(const std::string& state, int layer) const {
    auto has = [&](int i) { return controller_->layers[i].FindState(state) >= 0; };
    int found = -1;
    // A layer of 0 or more is searched alone; a negative one means all layers, and the lowest that
    // has the state wins.
    if (controller_ && layer >= 0) {
        if (layer < layerCount() && has(layer)) found = layer;
    } else if (controller_) {
        for (int i = 0; i < layerCount() && found < 0; ++i)
            if (has(i)) found = i;
    }
    if (found < 0) Log::Warning("Animator on " + name() + ": state '" + state + "' could not be found");
    return found;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    int li = ResolveLayer(state, layer);
    if (li < 0) return;
    Layer& l = layers_[li];
    int si = controller_->layers[li].FindState(state);
    // Must be read before the fade is cleared below. It decides what kKeepTime means: a state
    // already playing alone keeps its time, while another state, or the same one in mid-fade,
    // starts at 0.
    bool same = l.current.state == si && !l.fading;
    l.fading = false;
    l.next = Playing{};
    l.current.state = si;
    if (normalizedTime != kKeepTime) l.current.time = normalizedTime;
    else if (!same) l.current.time = 0.0f;
}

void Animator::StartFade(int li, int si, float seconds, float startTime) {
    Layer& l = layers_[li];
    if (seconds <= 0.0f) {
        l.fading = false;
        l.current = Playing{si, startTime};
        return;
    }
    // Fading from a fade: the state being faded in becomes the one faded out.
    if (l.fading && l.fadeElapsed >= l.fadeDuration * 0.5f) l.current = l.next;
    // Before the halfway point the old source stays: a 1 s fade broken at 0.3 s still fades from
    // its first state, at 0.6 s from its second. The test above needs the old elapsed time and
    // duration, so they are overwritten only now.
    l.fading = true;
    l.next = Playing{si, startTime};
    l.fadeElapsed = 0.0f;
    l.fadeDuration = seconds;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float offset) {
    int li = ResolveLayer(state, layer);
    if (li < 0) return;
    int si = controller_->layers[li].FindState(state);
    const Layer& l = layers_[li];
    // The duration is a share of the current state's length.
    float length = controller_->layers[li].states[l.current.state].length;
    float start = offset == kKeepTime ? (l.current.state == si && !l.fading ? l.current.time : 0.0f) : offset;
    // Asking again for the state already playing changes nothing, so repeated calls do not restart
    // it; an explicit offset does.
    if (l.current.state == si && !l.fading && offset == kKeepTime) return;
    // A normalized duration of 0.25 over a current state 2 s long gives a fade of 0.5 s.
    StartFade(li, si, std::max(normalizedDuration, 0.0f) * length, start);
}

void Animator::CrossFadeInFixedTime(const std::string& state, float fixedDuration, int layer, float fixedTimeOffset) {
    int li = ResolveLayer(state, layer);
    if (li < 0) return;
    int si = controller_->layers[li].FindState(state);
    // The offset comes in seconds and is divided by the target's length: 0.5 s into a 2 s state
    // starts at 0.25.
    float length = controller_->layers[li].states[si].length;
    StartFade(li, si, std::max(fixedDuration, 0.0f), std::max(fixedTimeOffset, 0.0f) / length);
}

std::string Animator::GetLayerName(int layer) const {
    return controller_ && layer >= 0 && layer < layerCount() ? controller_->layers[layer].name : std::string();
}
int Animator::GetLayerIndex(const std::string& n) const {
    for (int i = 0; i < layerCount(); ++i)
        if (controller_->layers[i].name == n) return i;
    return -1;
}
float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}
void Animator::SetLayerWeight(int layer, float w) {
    if (layer > 0 && layer < layerCount()) layers_[layer].weight = std::clamp(w, 0.0f, 1.0f);
}
bool Animator::HasState(int layer, const std::string& state) const {
    return controller_ && layer >= 0 && layer < layerCount() && controller_->layers[layer].FindState(state) >= 0;
}
bool Animator::IsInTransition(int layer) const { return layer >= 0 && layer < layerCount() && layers_[layer].fading; }

// During a fade this still reports the state being faded out. normalizedTime is not wrapped, so
// 2.5 in a looping state is the middle of its third pass. A layer out of range gives a default
// info.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const auto& s = controller_->layers[layer].states[layers_[layer].current.state];
    info.name = s.name;
    info.normalizedTime = layers_[layer].current.time;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount() || !layers_[layer].fading) return info;
    const auto& s = controller_->layers[layer].states[layers_[layer].next.state];
    info.name = s.name;
    info.normalizedTime = layers_[layer].next.time;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

// Splits the weight between the two motions whose thresholds enclose the parameter: with
// thresholds 2 and 6, a value of 3 gives 0.75 and 0.25. Beyond either end the end motion takes
// all. The motions must be sorted by rising threshold. A state without motions counts as one
// motion under its own name.
std::vector<std::pair<std::string, float>> Animator::BlendWeights(const AnimatorStateDef& s) const {
    std::vector<std::pair<std::string, float>> out;
    if (s.motions.empty()) {
        out.emplace_back(s.name, 1.0f);
        return out;
    }
    float v = 0.0f;
    if (auto* p = Param(s.blendParameter, AnimatorParameterType::Float, false)) v = p->value;
    for (const auto& m : s.motions) out.emplace_back(m.name, 0.0f);
    const auto& ms = s.motions;
    if (v <= ms.front().threshold) out.front().second = 1.0f;
    else if (v >= ms.back().threshold) out.back().second = 1.0f;
    else
        for (size_t i = 1; i < ms.size(); ++i)
            if (v <= ms[i].threshold) {
                float span = ms[i].threshold - ms[i - 1].threshold;
                float t = span > 0.0f ? (v - ms[i - 1].threshold) / span : 1.0f;
                out[i - 1].second = 1.0f - t;
                out[i].second = t;
                break;
            }
    return out;
}

Animator::LayerPose Animator::GetLayerPose(int layer) const {
    LayerPose pose;
    if (layer < 0 || layer >= layerCount()) return pose;
    const Layer& l = layers_[layer];
    const auto& def = controller_->layers[layer];
    pose.state = def.states[l.current.state].name;
    pose.normalizedTime = l.current.time;
    pose.weight = l.weight;
    pose.motions = BlendWeights(def.states[l.current.state]);
    if (l.fading) {
        pose.nextState = def.states[l.next.state].name;
        pose.nextNormalizedTime = l.next.time;
        pose.transition = l.fadeDuration > 0.0f ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
    }
    return pose;
}

// Picks the state with the larger share of a fade; at exactly half it is still the outgoing one.
// The view points into the controller's own name, so it lasts no longer than the controller.
std::string_view Animator::ShownStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = layers_[layer];
    const auto& def = controller_->layers[layer];
    const float transition = l.fadeDuration > 0.0f ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
    if (l.fading && transition > 0.5f) return def.states[l.next.state].name;
    return def.states[l.current.state].name;
}

// Time -------------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    for (const auto& c : t.conditions) {
        const ParameterValue* p = nullptr;
        for (auto& q : params_)
            if (q.name == c.parameter) p = &q;
        // A condition on an unknown parameter blocks the transition, while an empty condition list
        // holds.
        if (!p) return false;
        float v = p->value;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::FireEvents(int layer, const Playing& p, float from, float to, float weight) {
    const auto& s = controller_->layers[layer].states[p.state];
    // Time that stood still or ran backwards fires nothing, and neither does a state without
    // weight.
    if (s.events.empty() || to <= from || weight <= 0.0f) return;
    Ref<Animator> self(this);
    for (const auto& e : s.events) {
        // Each pass of the event's time within (from, to]; a non-looping state passes once.
        float firstLoop = std::floor(from - e.time) + 1.0f;
        // With an event at 0.25 and a step from 0.9 to 1.3, the first pass tried is 1: 1.25 falls
        // inside and fires, then 2.25 ends the loop.
        for (float k = std::max(firstLoop, 0.0f); e.time + k <= to; k += 1.0f) {
            if (!s.loop && k > 0.0f) break;
            AnimationEvent ev{e.functionName, e.floatParameter, e.intParameter, e.stringParameter,
                              e.time, s.name, layer, weight};
            onAnimationEvent.Invoke(ev);
            // A listener may destroy this animator, so self is checked before any member is
            // touched again.
            if (!self) return;
            // Collected before any is called because a receiver may add or remove components;
            // holding them by Ref lets one destroyed in the meantime be skipped.
            std::vector<Ref<Behaviour>> receivers;
            for (auto& c : gameObject().components())
                if (dynamic_cast<AnimationEventReceiver*>(c.get()))
                    if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
            for (auto& r : receivers)
                if (Behaviour* b = r.get()) dynamic_cast<AnimationEventReceiver*>(b)->OnAnimationEvent(ev);
            if (!self) return;
        }
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || dt <= 0.0f) return;
    dt *= speed;
    Ref<Animator> self(this);
    for (int li = 0; li < layerCount() && self; ++li) {
        const auto& def = controller_->layers[li];
        Layer& l = layers_[li];
        // Transitions start from the current state (only when not already fading).
        if (!l.fading) {
            // The first transition that fits is taken, so list order is priority, and a layer
            // starts at most one per step.
            for (const auto& t : def.transitions) {
                // -2 marks "Any" apart from the -1 of an unknown name, which matches no current
                // state. An "Any" transition is skipped while its target is current, so a
                // condition that stays true does not keep restarting it.
                int from = t.from == "Any" ? -2 : def.FindState(t.from);
                int to = def.FindState(t.to);
                if (from == -2 ? l.current.state == to : from != l.current.state) continue;
                if (t.hasExitTime && l.current.time < t.exitTime) continue;
                if (!ConditionsHold(t)) continue;
                // Parameters are shared by all layers, so a trigger used by one layer is already
                // cleared when later layers check it.
                for (const auto& c : t.conditions)  // triggers are used up
                    for (auto& p : params_)
                        if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
                StartFade(li, to, t.duration, 0.0f);
                break;
            }
        }
        float share = l.fading && l.fadeDuration > 0.0f ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 0.0f;
        auto step = [&](Playing& p, float weight) {
            const auto& s = def.states[p.state];
            float before = p.time;
            // Seconds become a share of the length: 0.5 s at speed 1 in a 2 s state adds 0.25.
            p.time += dt * s.speed / s.length;
            FireEvents(li, p, before, p.time, weight * l.weight);
        };
        step(l.current, 1.0f - share);
        if (!self) return;
        if (l.fading) {
            step(l.next, share);
            if (!self) return;
            // dt already carries the animator's speed, so speed 2 halves the time a fade takes.
            l.fadeElapsed += dt;
            if (l.fadeElapsed >= l.fadeDuration) {
                // The incoming state takes over with the time it has reached, so its playback goes
                // on without a jump.
                l.current = l.next;
                l.next = Playing{};
                l.fading = false;
            }
        }
    }
}

GRIYA_COMPONENT(Animator);

}  // namespace engine
