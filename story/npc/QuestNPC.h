#pragma once
// A story character that may have a task for the player. ToggleHasQuest sets HasQuest and
// tells OnQuestStateChanged; OnActiveStateChanged tells when the character's object is
// switched on (true) or off (false). The map shows a marker over him from these two
// (IMapMarkerSource: each of them also tells OnMarkerStateChanged).
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "world/map/IMapMarkerSource.h"

class QuestNPC : public engine::Behaviour, public IMapMarkerSource {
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
        OnMarkerStateChanged.Invoke();
    }
    void OnEnable() override {
        OnActiveStateChanged.Invoke(true);
        OnMarkerStateChanged.Invoke();
    }
    void OnDisable() override {
        OnActiveStateChanged.Invoke(false);
        OnMarkerStateChanged.Invoke();
    }
    bool WantsMarker() const override { return HasQuest; }
};
