#pragma once
// The on and off looks of a toggle widget on the same object.
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"

class CustomToggle : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> OnObj;
    engine::Ref<engine::GameObject> OffObj;

    template <class V>
    void Visit(V& v) {
        v("OnObj", OnObj);
        v("OffObj", OffObj);
    }

    void OnEnable() override;
    void Toggle(bool isOn);
};
