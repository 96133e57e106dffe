/*
 * Collects what a caller wants from one showing of a conversation: callbacks by event, text tags,
 * condition values and extra options. The On methods add to what is already there, so several
 * callbacks can hang on one event, and each method returns the handle so that calls chain.
 * DialogueManager reads tags, conditions and options when it lays out a node, so later additions
 * miss that node.
 */
#include "core/dialogue/ConversationShowInfo.h"

#include <stdexcept>

namespace Solvane::Gameplay::Dialogue {

// Sets the routing as well as the callback: with MultipleNPC false, DialogueManager sends a page's
// NPC animation to AnimationCallbacks, with true to NPCAnimationCallbacks. The later of
// OnAnimation and OnNPCAnimation decides.
ConversationShowInfo& ConversationShowInfo::OnAnimation(std::function<void(const std::string&)> cb) {
    MultipleNPC = false;
    AnimationCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::OnNPCAnimation(std::function<void(const TalkerList&, const std::string&)> cb) {
    MultipleNPC = true;
    NPCAnimationCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::OnLookat(std::function<void(const TalkerList&, const std::string&)> cb) {
    LookatCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::OnSound(std::function<void(const std::string&)> cb) {
    SoundCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::OnAction(std::function<void(const std::string&)> cb) {
    ActionCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::OnNextDialogue(std::function<void(const std::string&)> cb) {
    NextDialogueCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::OnClosed(std::function<void()> cb) {
    ClosedCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::OnEndAnimation(std::function<void()> cb) {
    EndAnimationCallbacks.Add(std::move(cb));
    return *this;
}

ConversationShowInfo& ConversationShowInfo::AddTags(const TextTagValues& tags) {
    for (const auto& [name, value] : tags)
        if (!Tags.emplace(name, value).second) throw std::invalid_argument("text tag already added: " + name);
    return *this;
}

ConversationShowInfo& ConversationShowInfo::AddCondition(const ConditionValues& values) {
    for (const auto& [name, value] : values)
        if (!Conditions.emplace(name, value).second) throw std::invalid_argument("condition already added: " + name);
    return *this;
}

// A hidden option is dropped before the duplicate check, so it neither throws nor blocks a later
// option with the same label.
ConversationShowInfo& ConversationShowInfo::AddOption(const std::string& label, std::function<void()> callback, bool show) {
    if (!show) return *this;
    for (const auto& o : AdditionalOptions)
        if (o.Label == label) throw std::invalid_argument("option already added: " + label);
    AdditionalOptions.push_back({label, true, std::move(callback)});
    return *this;
}

}  // namespace Solvane::Gameplay::Dialogue
