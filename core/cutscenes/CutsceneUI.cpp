/*
 * Shows the cutscene menu in place of the interaction menu and runs a coroutine that waits for the
 * timeline player to stop before calling the end callback. Close stops the player and swaps the
 * menus back. The dialogue methods only touch the panel and its texts, and skip a reference that
 * is not set.
 */
#include "core/cutscenes/CutsceneUI.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"

namespace Solvane::Gameplay::Cutscenes {

GRIYA_COMPONENT(CutsceneUI);

void CutsceneUI::Show(std::shared_ptr<const engine::TimelineAsset> timeline, std::function<void()> onEnd) {
    if (InteractionMenu) InteractionMenu->SetActive(false);
    ShowMenu(Menu.get());
    playCycle_ = CycleExtension::StartCycle(this, {PlayRoutine(std::move(timeline), std::move(onEnd))});
}

engine::Routine CutsceneUI::PlayRoutine(std::shared_ptr<const engine::TimelineAsset> timeline, std::function<void()> onEnd) {
    if (CutsceneAnimator) CutsceneAnimator->Play(timeline);
    // The yield comes before the first isPlaying check, so at least one yield separates Play from
    // onEnd, even without a player.
    do {
        co_yield nullptr;
    } while (CutsceneAnimator && CutsceneAnimator->isPlaying());
    if (onEnd) onEnd();
}

void CutsceneUI::Close() {
    engine::Log::Info("CLOSE CUTSCENE");
    if (CutsceneAnimator) CutsceneAnimator->Stop();
    if (InteractionMenu) InteractionMenu->SetActive(true);
    HideMenu(Menu.get());
}

void CutsceneUI::OpenPanel() {
    if (DialoguePanel) DialoguePanel->SetActive(true);
}

void CutsceneUI::ClosePanel() {
    if (DialoguePanel) DialoguePanel->SetActive(false);
}

void CutsceneUI::SetDialogue(const std::string& talker, const std::string& text) {
    if (TalkerText) TalkerText->SetText(talker);
    if (DialogueText) DialogueText->SetText(text);
}

}  // namespace Solvane::Gameplay::Cutscenes
