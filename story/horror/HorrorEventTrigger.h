#pragma once
// Binds a quest character's conversation action (the crazy man's "BabiNgepet") to the night
// game: the action starts the event (the style named by StyleKey, a random one when empty)
// and stores today as the day of the character's last event, so his conversation offers it
// again only two days later.
#include <string>

#include "engine/base/Component.h"

class HorrorEvent;
class QuestNPC;

class HorrorEventTrigger : public engine::Behaviour {
public:
    engine::Ref<QuestNPC> Character;
    std::string ActionKey = "BabiNgepet";
    engine::Ref<HorrorEvent> Event;
    std::string StyleKey;

    template <class V>
    void Visit(V& v) {
        v("Character", Character);
        v("ActionKey", ActionKey);
        v("Event", Event);
        v("StyleKey", StyleKey);
    }

    void Start() override;
    void Fire();
};
