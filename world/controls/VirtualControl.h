#pragma once
// The shared part of the on-screen controls: a control owns the touch that began on its
// rectangle until that touch ends, and hears it as pointer down, drag and up in canvas
// units. Each control sends its value to the scene's input forwarder as set by `Feeds`.
#include <span>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Visit.h"

#include "world/player/UICanvasControllerInput.h"

// Where a control's output goes.
enum class VirtualInputTarget { None = 0, Move = 1, Look = 2, Jump = 3, Sprint = 4, SwitchView = 5, ThrowRock = 6 };

template <>
struct engine::data::EnumNames<VirtualInputTarget> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"None", 0},   {"Move", 1},       {"Look", 2},     {"Jump", 3},
                                                   {"Sprint", 4}, {"SwitchView", 5}, {"ThrowRock", 6}};
        return n;
    }
};

class VirtualControl : public engine::Behaviour {
public:
    engine::Ref<UICanvasControllerInput> Forwarder;
    VirtualInputTarget Feeds = VirtualInputTarget::None;

    template <class V>
    void Visit(V& v) {
        v("Forwarder", Forwarder);
        v("Feeds", Feeds);
    }

    // Pointer events in canvas units (tests and the touch feed call them).
    virtual void OnPointerDown(engine::Vec2 canvasPoint) = 0;
    virtual void OnDrag(engine::Vec2 canvasPoint) = 0;
    virtual void OnPointerUp() = 0;

    void Update() override;
    void OnDisable() override;

protected:
    void SendVector(engine::Vec2 v) const;
    void SendBool(bool b) const;
    void SendClick() const;
    bool Pressed() const { return finger_ >= 0; }

private:
    int finger_ = -1;
};
