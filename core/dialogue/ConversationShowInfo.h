#pragma once
// The handle of one showing of a conversation: callers hang their callbacks, text-tag
// values, condition values and extra option buttons on it right after DialogueManager::Show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogue/Conversation.h"
#include "core/dialogue/TalkerMarkup.h"
#include "engine/base/Event.h"

namespace Solvane::Gameplay::Dialogue {

using TalkerList = std::vector<std::string>;

struct AdditionalOption {
    std::string Label;
    bool Shown = true;
    std::function<void()> Callback;
};

class ConversationShowInfo {
public:
    std::shared_ptr<Conversation> CurrentConversation;
    engine::Event<const std::string&> AnimationCallbacks;
    engine::Event<const TalkerList&, const std::string&> NPCAnimationCallbacks;
    engine::Event<const std::string&> SoundCallbacks;
    engine::Event<const std::string&> NextDialogueCallbacks;
    engine::Event<const std::string&> ActionCallbacks;
    engine::Event<const TalkerList&, const std::string&> LookatCallbacks;
    engine::Event<> ClosedCallbacks;
    engine::Event<> EndAnimationCallbacks;
    TextTagValues Tags;
    ConditionValues Conditions;
    std::vector<AdditionalOption> AdditionalOptions;  // in the order they were added
    bool MultipleNPC = false;

    ConversationShowInfo() = default;
    explicit ConversationShowInfo(std::shared_ptr<Conversation> conversation)
        : CurrentConversation(std::move(conversation)) {}

    ConversationShowInfo& OnAnimation(std::function<void(const std::string&)> cb);
    ConversationShowInfo& OnNPCAnimation(std::function<void(const TalkerList&, const std::string&)> cb);
    ConversationShowInfo& OnLookat(std::function<void(const TalkerList&, const std::string&)> cb);
    ConversationShowInfo& OnSound(std::function<void(const std::string&)> cb);
    ConversationShowInfo& OnAction(std::function<void(const std::string&)> cb);
    ConversationShowInfo& OnNextDialogue(std::function<void(const std::string&)> cb);
    ConversationShowInfo& OnClosed(std::function<void()> cb);
    ConversationShowInfo& OnEndAnimation(std::function<void()> cb);

    // Each throws std::invalid_argument at the first name already present; the pairs
    // before it stay added.
    ConversationShowInfo& AddTags(const TextTagValues& tags);
    ConversationShowInfo& AddCondition(const ConditionValues& values);
    ConversationShowInfo& AddOption(const std::string& label, std::function<void()> callback, bool show = true);
};

}  // namespace Solvane::Gameplay::Dialogue
