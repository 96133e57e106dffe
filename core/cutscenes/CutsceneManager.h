#pragma once
// Plays timeline cutscenes: switches the designer-listed objects off and on while one
// plays, shows the cutscene screen, plays the timeline until the player stops and then
// hands control back through the end callback; Close puts every switched object back.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/base/PerRun.h"

namespace Solvane::Gameplay::Cutscenes {

class CutsceneUI;

class CutsceneManager : public engine::Behaviour {
public:
    engine::Ref<CutsceneUI> UI;
    std::vector<engine::Ref<engine::GameObject>> Disables;
    std::vector<engine::Ref<engine::GameObject>> Enables;
    engine::Ref<engine::Transform> Camera;
    engine::Event<> OnClosed;
    engine::Event<> OnStarted;
    // The player's name for text clips; start-up sets it.
    static inline engine::PerRunHook<std::string()> PlayerName = [] { return std::string("PlayerName"); };
    // The switched objects with their own active flag from before the first cutscene.
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> toggles;

    // The binding key of the tracks that drive this manager.
    static constexpr const char* kBindingKey = "CutsceneManager";

    template <class V>
    void Visit(V& v) {
        v("UI", UI);
        v("Disables", Disables);
        v("Enables", Enables);
        v("Camera", Camera);
    }

    void Awake() override;

    void Show(std::shared_ptr<const engine::TimelineAsset> timeline, std::function<void()> onEnd);
    void Close();
    bool Showing() const;
    void OpenPanel();
    void ClosePanel();
    void SetDialogue(const std::string& talker, const std::string& text);

    // The manager a track is bound to: the object itself, or the manager on a bound game object.
    static CutsceneManager* FromBinding(engine::Object* bound);

private:
    void Switch(engine::GameObject* object, bool active);
};

}  // namespace Solvane::Gameplay::Cutscenes
