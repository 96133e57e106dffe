#pragma once
// The on-screen driving controls. UIVirtualSteer holds the wanted input (x steers, y drives)
// that its buttons push toward a side: each frame the output eases toward it and the
// wanted input itself falls back toward zero, so a button has to stay held to keep it.
// Three real seconds after the last push it stops sending. The output goes to the scene's
// input forwarder, which feeds the vehicle while the player rides.
#include <limits>
#include <span>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Visit.h"
#include "world/controls/VirtualControl.h"

class UICanvasControllerInput;

class UIVirtualSteer : public engine::Behaviour {
public:
    static constexpr float kIdleCutOff = 3.0f;  // real seconds
    static constexpr float kEaseRate = 5.0f;
    static constexpr float kDecayRate = 20.0f;

    float InputDampingSpeed = 1.0f;
    engine::Ref<UICanvasControllerInput> Forwarder;

    template <class V>
    void Visit(V& v) {
        v("InputDampingSpeed", InputDampingSpeed);
        v("Forwarder", Forwarder);
    }

    engine::Vec2 CurrentInput{0.0f};
    engine::Vec2 TargetInput{0.0f};
    double LastInputTime = -std::numeric_limits<double>::infinity();
    engine::Event<engine::Vec2> steerOutputEvent;

    void OnLeft() { Push({-1.0f, 0.0f}); }
    void OnRight() { Push({1.0f, 0.0f}); }
    void OnAccelerate() { Push({0.0f, 1.0f}); }
    void OnBrake() { Push({0.0f, -1.0f}); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Push(engine::Vec2 unit);
};

enum class SteerButtonType { Left = 0, Right = 1, Accelerate = 2, Brake = 3, SteeringWheel = 4 };

template <>
struct engine::data::EnumNames<SteerButtonType> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {
            {"Left", 0}, {"Right", 1}, {"Accelerate", 2}, {"Brake", 3}, {"SteeringWheel", 4}};
        return n;
    }
};

// One driving button: while a finger holds it (and has not slid off it) it pushes its
// steer's input toward its side every frame. The push comes after the steer's own step, so
// between frames a held button's axis reads full.
class UIVirtualSteerButton : public VirtualControl {
public:
    SteerButtonType ButtonType = SteerButtonType::Left;
    engine::Ref<UIVirtualSteer> TargetSteer;

    template <class V>
    void Visit(V& v) {
        VirtualControl::Visit(v);
        v("ButtonType", ButtonType);
        v("TargetSteer", TargetSteer);
    }

    bool Holding = false;

    void OnPointerDown(engine::Vec2 canvasPoint) override;
    void OnDrag(engine::Vec2 canvasPoint) override;
    void OnPointerUp() override;
    void LateUpdate() override;
    void OnDisable() override;
};
