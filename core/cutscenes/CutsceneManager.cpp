/*
 * Links the cutscene screen with the timeline tracks. Show switches the listed objects, binds this
 * manager under kBindingKey and starts the screen; the tracks then find it through FromBinding to
 * reach its camera, panel and dialogue. The end of the timeline only runs the callback, so Close
 * has to be called to restore the objects and hide the screen.
 */
#include "core/cutscenes/CutsceneManager.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/cutscenes/CutsceneUI.h"
#include "core/cutscenes/tracks/CutsceneTracks.h"
#include "engine/content/ComponentRegistry.h"

namespace Solvane::Gameplay::Cutscenes {

GRIYA_COMPONENT(CutsceneManager);

void CutsceneManager::Awake() {
    CutsceneTracks::Register();
    Instance::Set<CutsceneManager>(this);
}

CutsceneManager* CutsceneManager::FromBinding(engine::Object* bound) {
    if (auto* m = dynamic_cast<CutsceneManager*>(bound)) return m;
    if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go->GetComponent<CutsceneManager>();
    return nullptr;
}

void CutsceneManager::Switch(engine::GameObject* object, bool active) {
    if (!object) return;
    // A cutscene shown while another plays keeps the first recorded state, so Close puts
    // back what was there before the first one.
    bool known = std::any_of(toggles.begin(), toggles.end(), [object](const auto& t) { return t.first.get() == object; });
    // The flag must be read before SetActive changes it.
    if (!known) toggles.emplace_back(object, object->activeSelf());
    object->SetActive(active);
}

void CutsceneManager::Show(std::shared_ptr<const engine::TimelineAsset> timeline, std::function<void()> onEnd) {
    if (!Showing()) toggles.clear();
    for (auto& o : Disables) Switch(o.get(), false);
    // Enables come second, so an object in both lists ends up active, while its recorded flag is
    // still the one from before the first switch.
    for (auto& o : Enables) Switch(o.get(), true);
    OnStarted.Invoke();
    if (UI) {
        // Bound before UI->Show, which starts the playback that looks the manager up.
        if (UI->CutsceneAnimator) UI->CutsceneAnimator->SetBinding(kBindingKey, this);
        UI->Show(std::move(timeline), std::move(onEnd));
    }
}

void CutsceneManager::Close() {
    for (auto& [object, wasActive] : toggles)
        if (object) object->SetActive(wasActive);
    toggles.clear();
    if (UI) UI->Close();
    OnClosed.Invoke();
}

bool CutsceneManager::Showing() const { return UI && UI->Active; }

void CutsceneManager::OpenPanel() {
    if (UI) UI->OpenPanel();
}

void CutsceneManager::ClosePanel() {
    if (UI) UI->ClosePanel();
}

void CutsceneManager::SetDialogue(const std::string& talker, const std::string& text) {
    if (UI) UI->SetDialogue(talker, text);
}

}  // namespace Solvane::Gameplay::Cutscenes
