#pragma once
// The cutscene screen: hides the interact button, shows the screen and plays the timeline
// on its player, running the end callback once the player has stopped.
#include <functional>
#include <memory>
#include <string>

#include "core/core/Cycle.h"
#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Text.h"

namespace Solvane::Gameplay::Cutscenes {

class CutsceneUI : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> DialoguePanel;
    engine::Ref<engine::ui::Text> TalkerText;
    engine::Ref<engine::ui::Text> DialogueText;
    engine::Ref<engine::TimelinePlayer> CutsceneAnimator;
    engine::Ref<engine::GameObject> InteractionMenu;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("DialoguePanel", DialoguePanel);
        v("TalkerText", TalkerText);
        v("DialogueText", DialogueText);
        v("CutsceneAnimator", CutsceneAnimator);
        v("InteractionMenu", InteractionMenu);
    }

    void Show(std::shared_ptr<const engine::TimelineAsset> timeline, std::function<void()> onEnd);
    void Close();
    void OpenPanel();
    void ClosePanel();
    void SetDialogue(const std::string& talker, const std::string& text);

private:
    engine::Routine PlayRoutine(std::shared_ptr<const engine::TimelineAsset> timeline, std::function<void()> onEnd);
    Cycle playCycle_;
};

}  // namespace Solvane::Gameplay::Cutscenes
