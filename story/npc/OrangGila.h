#pragma once
// The crazy man: a quest character whose default conversation is told whether his event may
// run again ("CanDoEvent": two days or more since the last one). DoEventIncrement, bound by
// the scene to his conversation's actions, stores today as the day of his last event.
#include "story/npc/QuestNPC.h"

class OrangGila : public QuestNPC {
public:
    template <class V>
    void Visit(V& v) {
        QuestNPC::Visit(v);
    }

    void Interact() override;
    void DoEventIncrement();
    // Whether his event may run on `today` after the last one on `lastDay`.
    static bool CanDoEvent(int today, int lastDay) { return today - lastDay > 1; }
};
