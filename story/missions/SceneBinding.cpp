/*
 * Carries out a scene binding: Invoke fires the listeners, switches the objects, then hands the
 * texts to RunActionTexts, which logs a failure and goes on.
 */
#include "story/missions/SceneBinding.h"

#include "engine/base/Log.h"
#include "state/actions/Actions.h"

namespace griya::story {

void RunActionTexts(const std::vector<std::string>& texts, const std::string& who) {
    for (const auto& text : texts) {
        const engine::Status status = griya::state::RunEncoded(text);
        if (!status) engine::Log::Error(who + ": \"" + text + "\" did not run: " + status.message());
    }
}

void SceneBinding::Invoke(const std::string& who) const {
    Callbacks.Invoke();
    for (const auto& object : Show)
        if (object) object->SetActive(true);
    // An object listed in both Show and Hide ends up off, since this loop runs second.
    for (const auto& object : Hide)
        if (object) object->SetActive(false);
    RunActionTexts(Run, who);
}

}  // namespace griya::story
