#pragma once
// The conversation presenter: shows a conversation on the dialogue panel for a caller (the
// caller's key owns the showing), lays out each dialogue's choices under their conditions,
// cuts the text into talker pages, types each page out with pauses and an automatic hold,
// raises the handle's animation, look-at and action callbacks, lets the player skip, and
// closes or moves on to the next dialogue. It counts as one of the scene's menus.
#include <memory>
#include <string>
#include <vector>

#include "core/core/Cycle.h"
#include "core/dialogue/ConversationShowInfo.h"
#include "core/dialogue/TalkerMarkup.h"
#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Text.h"

namespace Solvane::UI {
class MenuManager;
}

namespace Solvane::Gameplay::Dialogue {

class DialogueManager : public Solvane::UI::MenuController {
public:
    struct NamedTalkerColor {
        std::string TalkerName;
        engine::Color TalkerColor = engine::Color::White();
        template <class V>
        void Visit(V& v) {
            v("TalkerName", TalkerName);
            v("TalkerColor", TalkerColor);
        }
    };
    using DialogueTalker = Solvane::Gameplay::Dialogue::DialogueTalker;

    engine::Ref<engine::GameObject> DialoguePanel;
    engine::Ref<engine::GameObject> DialogueSkipPanel;
    engine::Ref<engine::GameObject> InteractionMenu;
    engine::Ref<engine::ui::Text> DialogueNPCNameText;
    engine::Ref<engine::ui::Text> DialogueText;
    // Exactly four option buttons as children 0 to 3; each button's first child holds its label.
    engine::Ref<engine::Transform> DialogueOptionsContainer;
    std::vector<NamedTalkerColor> TalkerColors;
    engine::Color DefaultTalkerColor = engine::Color::White();

    bool DialoguePanelVisible = false;
    Cycle DialogueShowCycle;
    Cycle ConversationShowCycle;
    engine::Event<const std::string&> OnPlayerAnimation;
    const void* lastDialogueShowKey = nullptr;
    std::string CurrentAnimatedText;
    bool Skipping = false;
    Solvane::UI::MenuManager* menuManager = nullptr;
    std::string PlayerName;

    // Timings of the page routine, in scaled seconds.
    static constexpr float kSpeakerPause = 0.6f;
    static constexpr float kTypingLead = 0.05f;
    static constexpr float kPerCharacter = 0.015f;
    static constexpr float kChoicesDelay = 0.5f;
    static constexpr float kCloseDelay = 1.0f;
    // How long a typed page stays: one second per 50 characters, from 10 to 20 seconds.
    static float HoldSeconds(size_t characters);

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("DialoguePanel", DialoguePanel);
        v("DialogueSkipPanel", DialogueSkipPanel);
        v("InteractionMenu", InteractionMenu);
        v("DialogueNPCNameText", DialogueNPCNameText);
        v("DialogueText", DialogueText);
        v("DialogueOptionsContainer", DialogueOptionsContainer);
        v("TalkerColors", TalkerColors);
        v("DefaultTalkerColor", DefaultTalkerColor);
    }

    void Awake() override;
    void Start() override;

    // Null when the conversation has no dialogue with that ID.
    std::shared_ptr<ConversationShowInfo> Show(const void* key, std::shared_ptr<Conversation> conversation,
                                               const std::string& dialogueId);
    std::shared_ptr<ConversationShowInfo> Show(const void* key, std::shared_ptr<Conversation> conversation);
    std::shared_ptr<ConversationShowInfo> Show(const void* key, std::shared_ptr<Conversation> conversation,
                                               const ConditionValues& values);
    // Continues a showing at another dialogue of its conversation.
    std::shared_ptr<ConversationShowInfo> Show(const void* key, std::shared_ptr<ConversationShowInfo> handle,
                                               const std::string& dialogueId);
    std::shared_ptr<ConversationShowInfo> ForceShow(const void* key, std::shared_ptr<Conversation> conversation);
    std::shared_ptr<ConversationShowInfo> ForceShow(const void* key, std::shared_ptr<Conversation> conversation,
                                                    const std::string& dialogueId);
    std::shared_ptr<ConversationShowInfo> ForceShow(const void* key, std::shared_ptr<Conversation> conversation,
                                                    const ConditionValues& values);
    void ForceEnd();
    // Closes the panel when `key` owns the showing; the showing's routines stop with it.
    void End(const void* key);
    void DoSkip() { Skipping = true; }
    bool HasConversation() const { return DialoguePanelVisible; }
    std::string GetLocalID() const;
    engine::Color TalkerColor(const std::string& upperName) const;

    // The option button i (0 to 3), or null.
    engine::GameObject* OptionButton(int index) const;
    // The showing in progress, if any.
    const std::shared_ptr<ConversationShowInfo>& CurrentShowing() const { return current_; }

private:
    engine::Routine ShowingRoutine(std::shared_ptr<ConversationShowInfo> handle, std::string dialogueId, bool first);
    void LayoutDialogue(const std::shared_ptr<ConversationShowInfo>& handle, Dialogue& dialogue, bool withExtraOptions);
    engine::Routine PageRoutine(std::shared_ptr<ConversationShowInfo> handle, const Dialogue* dialogue, bool hasValidChoices);
    engine::Routine TypeRoutine(std::string text);
    std::vector<DialogueTalker> Pages(const Dialogue& dialogue, const ConversationShowInfo& handle) const;
    void StartNext(std::shared_ptr<ConversationShowInfo> handle, const std::string& dialogueId, bool first);
    void SetLabel(engine::GameObject* button, const std::string& text) const;

    void MenuShownNotify();
    void MenuClosedNotify();

    std::shared_ptr<ConversationShowInfo> current_;
    uint64_t generation_ = 0;  // bumped by every layout and End; routines of an older one stop
    const void* showingKey_ = nullptr;  // the key the running showing routine was started for
};

}  // namespace Solvane::Gameplay::Dialogue
