#pragma once
// A story character that may have a task for the player. ToggleHasQuest sets HasQuest and
// tells OnQuestStateChanged; OnActiveStateChanged tells when the character's object is
// switched on (true) or off (false). The map shows a marker over him from these two.
#include "engine/base/Component.h"
#include "engine/base/Event.h"

class QuestNPC : public engine::Behaviour {
public:
    bool HasQuest = false;

    template <class V>
    void Visit(V& v) {
        v("HasQuest", HasQuest);
    }

    engine::Event<bool> OnQuestStateChanged;
    engine::Event<bool> OnActiveStateChanged;

    void ToggleHasQuest(bool hasQuest) {
        HasQuest = hasQuest;
        OnQuestStateChanged.Invoke(hasQuest);
    }
    void OnEnable() override { OnActiveStateChanged.Invoke(true); }
    void OnDisable() override { OnActiveStateChanged.Invoke(false); }
};
