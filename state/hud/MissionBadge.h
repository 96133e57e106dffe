#pragma once
// The count of current missions on the mission button; hidden when there are none.
#include "engine/base/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class MissionBadge : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> CounterText;

    template <class V>
    void Visit(V& v) {
        v("CounterText", CounterText);
    }

    void Start() override;
    void RefreshBadge();

private:
    engine::Ref<engine::ui::CanvasGroup> group_;
};
