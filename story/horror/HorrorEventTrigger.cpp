/*
 * Start hooks Fire onto the character's entry for ActionKey, and Fire resolves the event, falling
 * back to HorrorEvent::Main(), before starting a style.
 */
#include "story/horror/HorrorEventTrigger.h"

#include "engine/content/ComponentRegistry.h"
#include "story/horror/HorrorEvent.h"
#include "story/npc/OrangGila.h"

GRIYA_COMPONENT(HorrorEventTrigger);

void HorrorEventTrigger::Start() {
    QuestNPC* npc = Character.get();
    if (!npc) return;
    // With duplicate keys the last entry wins.
    QuestNPC::DialogueActionInfo* entry = nullptr;
    for (auto& a : npc->Actions)
        if (a.ActionKey == ActionKey) entry = &a;
    if (!entry) {
        npc->Actions.push_back({});
        // Taken after push_back, since growing the vector may move its elements.
        entry = &npc->Actions.back();
        entry->ActionKey = ActionKey;
    }
    engine::Ref<HorrorEventTrigger> self(this);
    entry->Callbacks.Callbacks.Add(this, [self] {
        if (auto* t = self.get()) t->Fire();
    });
}

void HorrorEventTrigger::Fire() {
    HorrorEvent* event = Event ? Event.get() : HorrorEvent::Main();
    if (!event) return;
    if (StyleKey.empty()) event->StartRandom();
    else event->StartEvent(StyleKey);
    if (auto* crazy = dynamic_cast<OrangGila*>(Character.get())) crazy->DoEventIncrement();
}
