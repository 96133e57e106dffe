#pragma once
// What a story key is bound to in the scene: code listeners (Callbacks), objects switched on
// (Show) and off (Hide), and registered player actions run by their text
// ("UnlockStallKeeper {\"Stall\":0}", through RunEncoded, so a hire or a grant goes through the
// same action a menu runs). A refused or unreadable action text is an error line; the others
// still run.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/GameObject.h"

namespace griya::story {

struct SceneBinding {
    std::vector<std::string> Run;
    std::vector<engine::Ref<engine::GameObject>> Show;
    std::vector<engine::Ref<engine::GameObject>> Hide;
    engine::Event<> Callbacks;

    template <class V>
    void Visit(V& v) {
        v("Run", Run);
        v("Show", Show);
        v("Hide", Hide);
    }

    void Invoke(const std::string& who) const;
};

// Runs each action text in order; `who` names the binding in error lines.
void RunActionTexts(const std::vector<std::string>& texts, const std::string& who);

}  // namespace griya::story
