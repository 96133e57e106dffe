/*
 * Runs the dialogue panel from a caller's request to its closing. Show checks the node and hands
 * it to StartNext, whose ShowingRoutine waits one step before LayoutDialogue sets up panel and
 * buttons; PageRoutine then plays the pages, with TypeRoutine typing each. A clicked choice raises
 * NextDialogueCallbacks, which leads back into Show with the same handle. lastDialogueShowKey
 * names the owner that may end the showing, current_ is the handle in charge, and generation_
 * rises at each layout and each effective End so that routines begun earlier stop at their next
 * check.
 */
#include "core/dialogue/DialogueManager.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"

namespace Solvane::Gameplay::Dialogue {
namespace {

// The player's name goes into texts shown with rich text on: a "<" in it must not open a
// style tag, so a zero-width space follows each one.
std::string PlainForRichText(const std::string& s) {
    std::string out;
    for (char c : s) {
        out.push_back(c);
        if (c == '<') out += "\xE2\x80\x8B";
    }
    return out;
}

// Cuts UTF-8 text into characters (a broken byte counts as one).
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so it opens two bytes. A
        // character cut off by the end of the text falls back to one byte, as does one with a bad
        // continuation byte, where setting n to 1 also ends the loop.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

const TalkerList kAll{"ALL"};

}  // namespace

GRIYA_COMPONENT(DialogueManager);

// One second per 50 characters, held between 10 and 20: 100 characters give 10 seconds, 750 give
// 15, and from 1000 on it stays 20.
float DialogueManager::HoldSeconds(size_t characters) {
    return std::clamp(static_cast<float>(characters) / 50.0f, 10.0f, 20.0f);
}

void DialogueManager::Awake() { Instance::Set<DialogueManager>(this); }

void DialogueManager::Start() {
    if (Instance::Has<Solvane::UI::MenuManager>()) menuManager = Instance::Get<Solvane::UI::MenuManager>();
}

std::string DialogueManager::GetLocalID() const {
    auto& loc = engine::locale::Localization::Current();
    if (const auto* l = loc.SelectedLocale()) return l->Identifier();
    if (!loc.AvailableLocales().empty()) return loc.AvailableLocales().front().Identifier();
    return std::string(kBaseLocale);
}

// Expects a name already in upper case, and the table's names are compared as they stand. The
// first match wins, and a "PLAYER" entry also serves the player's own name.
engine::Color DialogueManager::TalkerColor(const std::string& upperName) const {
    std::string upperPlayer = TalkerMarkup::ToUpper(PlayerName);
    for (const auto& c : TalkerColors)
        if (c.TalkerName == upperName || (c.TalkerName == "PLAYER" && upperName == upperPlayer)) return c.TalkerColor;
    return DefaultTalkerColor;
}

engine::GameObject* DialogueManager::OptionButton(int index) const {
    if (!DialogueOptionsContainer || index < 0 || index >= DialogueOptionsContainer->childCount()) return nullptr;
    return &DialogueOptionsContainer->GetChild(index)->gameObject();
}

void DialogueManager::SetLabel(engine::GameObject* button, const std::string& text) const {
    if (!button || button->transform().childCount() == 0) return;
    if (auto* label = button->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>()) label->SetText(text);
}

std::shared_ptr<ConversationShowInfo> DialogueManager::Show(const void* key, std::shared_ptr<Conversation> conversation,
                                                            const std::string& dialogueId) {
    if (!conversation || !conversation->GetDialogue(dialogueId)) {
        // Only the caller's own showing closes; another owner's conversation stays.
        End(key);
        return nullptr;
    }
    lastDialogueShowKey = key;
    auto handle = std::make_shared<ConversationShowInfo>(conversation);
    // The handle owns these callbacks, so capturing it as a shared pointer would make it keep
    // itself alive; the weak pointer avoids that cycle.
    std::weak_ptr<ConversationShowInfo> weak = handle;
    handle->NextDialogueCallbacks.Add(this, [this, weak, key](const std::string& next) {
        if (auto h = weak.lock()) Show(key, h, next);
    });
    // Closing ends this showing only: one that its end action or an earlier closed callback
    // started has taken over (current_) and must lay out, type and raise its own callbacks.
    handle->ClosedCallbacks.Add(this, [this, weak] {
        if (auto h = weak.lock(); h && h == current_) End(lastDialogueShowKey);
    });
    // Set now although the layout comes a step later: when an end action calls Show, the closing
    // handle then no longer equals current_, and its closed callback does not end the new showing.
    current_ = handle;
    StartNext(handle, dialogueId, true);
    return handle;
}

std::shared_ptr<ConversationShowInfo> DialogueManager::Show(const void* key, std::shared_ptr<Conversation> conversation) {
    if (!conversation || conversation->Dialogues.empty()) {
        End(key);
        return nullptr;
    }
    std::string id = conversation->Dialogues.front().ID;
    return Show(key, std::move(conversation), id);
}

std::shared_ptr<ConversationShowInfo> DialogueManager::Show(const void* key, std::shared_ptr<Conversation> conversation,
                                                            const ConditionValues& values) {
    // The values go to MainDialogue only and are not copied into the handle's Conditions; choices
    // that depend on them need AddCondition on the returned handle.
    Dialogue* main = conversation ? conversation->MainDialogue(values) : nullptr;
    if (!main) {
        End(key);
        return nullptr;
    }
    std::string id = main->ID;
    return Show(key, std::move(conversation), id);
}

// Moves an existing handle to another node, keeping its callbacks, tags and conditions. The key is
// ignored since the showing stays with its present owner, and the extra options are not offered
// again.
std::shared_ptr<ConversationShowInfo> DialogueManager::Show(const void* /*key*/, std::shared_ptr<ConversationShowInfo> handle,
                                                            const std::string& dialogueId) {
    if (!handle || !handle->CurrentConversation || !handle->CurrentConversation->GetDialogue(dialogueId)) {
        End(lastDialogueShowKey);  // quietly: no end action, no closed callbacks
        return handle;
    }
    StartNext(handle, dialogueId, false);
    return handle;
}

void DialogueManager::StartNext(std::shared_ptr<ConversationShowInfo> handle, const std::string& dialogueId, bool first) {
    // Stopping the cycle drops a layout that has not run yet, so the latest request wins. The page
    // on screen goes on until LayoutDialogue stops it.
    ConversationShowCycle.Stop();
    showingKey_ = lastDialogueShowKey;
    ConversationShowCycle = CycleExtension::StartCycle(this, {ShowingRoutine(std::move(handle), dialogueId, first)});
}

// Ends what is shown, whoever owns it, before the new conversation is checked; a null or empty one
// therefore still closes the panel, where Show would leave another owner's open.
std::shared_ptr<ConversationShowInfo> DialogueManager::ForceShow(const void* key, std::shared_ptr<Conversation> conversation) {
    std::string id = conversation && !conversation->Dialogues.empty() ? conversation->Dialogues.front().ID : std::string();
    End(lastDialogueShowKey);
    return Show(key, std::move(conversation), id);
}

std::shared_ptr<ConversationShowInfo> DialogueManager::ForceShow(const void* key, std::shared_ptr<Conversation> conversation,
                                                                 const std::string& dialogueId) {
    End(lastDialogueShowKey);
    return Show(key, std::move(conversation), dialogueId);
}

std::shared_ptr<ConversationShowInfo> DialogueManager::ForceShow(const void* key, std::shared_ptr<Conversation> conversation,
                                                                 const ConditionValues& values) {
    End(lastDialogueShowKey);
    return Show(key, std::move(conversation), values);
}

void DialogueManager::ForceEnd() { End(lastDialogueShowKey); }

void DialogueManager::End(const void* key) {
    // The visibility check makes a second End do nothing, so each closing is notified once. A null
    // or foreign key is ignored.
    if (!DialoguePanelVisible || !key || key != lastDialogueShowKey) return;
    // A hidden page must not go on typing and raise its actions or closed callbacks.
    ++generation_;
    DialogueShowCycle.Stop();
    ConversationShowCycle.Stop();
    // Offering choices hides the skip panel, so it is put back for the next showing.
    if (DialogueSkipPanel) DialogueSkipPanel->SetActive(true);
    if (DialoguePanel) DialoguePanel->SetActive(false);
    DialoguePanelVisible = false;
    if (InteractionMenu) InteractionMenu->SetActive(true);
    MenuClosedNotify();
}

// The parameters are taken by value because the coroutine outlives the call in StartNext;
// references would dangle once it resumes.
engine::Routine DialogueManager::ShowingRoutine(std::shared_ptr<ConversationShowInfo> handle, std::string dialogueId,
                                                bool first) {
    // This pause lets the caller of Show add callbacks, tags, conditions and options to the
    // returned handle before LayoutDialogue reads them.
    co_yield nullptr;
    Dialogue* d = handle->CurrentConversation ? handle->CurrentConversation->GetDialogue(dialogueId) : nullptr;
    if (!d) co_return;
    LayoutDialogue(handle, *d, first);
}

void DialogueManager::LayoutDialogue(const std::shared_ptr<ConversationShowInfo>& handle, Dialogue& dialogue,
                                     bool withExtraOptions) {
    if (InteractionMenu) InteractionMenu->SetActive(false);
    lastDialogueShowKey = showingKey_;
    if (DialogueSkipPanel) DialogueSkipPanel->SetActive(true);
    if (!handle->Tags.count("PLAYER_NAME")) handle->Tags["PLAYER_NAME"] = PlainForRichText(PlayerName);
    current_ = handle;
    // Stopping the cycle halts the old page, and the new generation makes a routine that is still
    // on the call stack leave at its next check.
    DialogueShowCycle.Stop();
    ++generation_;
    if (!DialoguePanelVisible) {
        if (DialoguePanel) DialoguePanel->SetActive(true);
        DialoguePanelVisible = true;
        MenuShownNotify();
    }
    if (DialogueNPCNameText) DialogueNPCNameText->SetText("");
    if (DialogueText) DialogueText->SetText("");
    for (int i = 0; i < 4; ++i) {
        if (auto* b = OptionButton(i)) {
            if (auto* button = b->GetComponent<engine::ui::Button>()) button->onClick.RemoveAllListeners();
            b->SetActive(false);
        }
    }

    bool hasValidChoices = false;
    int count = 0;
    std::vector<bool> used(4, false);
    auto labels = dialogue.GetChoiceTexts(GetLocalID());
    for (size_t i = 0; i < dialogue.Choices.size() && i < 4; ++i) {
        const DialogueChoice& choice = dialogue.Choices[i];
        bool holds = DialogueCondition::IsTrue(choice.ShowConditionID, handle->Conditions);
        // A condition that holds shows the choice even with an empty text; without ShowCondition,
        // a non-empty text is enough even if the condition is false. An empty condition counts as
        // false.
        bool visible = holds || (!choice.ShowCondition && !choice.Text.empty());
        engine::GameObject* b = OptionButton(static_cast<int>(i));
        if (!visible) continue;
        hasValidChoices = true;
        ++count;
        used[i] = true;
        if (!b) continue;
        b->SetActive(true);
        SetLabel(b, TalkerMarkup::ReplaceTextTags(i < labels.size() ? labels[i].Text : choice.Text, handle->Tags));
        std::weak_ptr<ConversationShowInfo> weak = handle;
        std::string next = choice.NextDialogueID;
        if (auto* button = b->GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, [weak, next] {
                if (auto h = weak.lock()) h->NextDialogueCallbacks.Invoke(next);
            });
    }

    // With visible choices in slots 0 and 2, two extra options take slots 1 and 3 and a third is
    // dropped.
    if (withExtraOptions && count <= 3) {
        for (const auto& option : handle->AdditionalOptions) {
            if (count > 3) break;
            if (!option.Shown) continue;
            // Extra options take the first free buttons, never a visible choice's.
            int slot = 0;
            while (slot < 4 && used[static_cast<size_t>(slot)]) ++slot;
            if (slot >= 4) break;
            used[static_cast<size_t>(slot)] = true;
            ++count;
            engine::GameObject* b = OptionButton(slot);
            if (!b) continue;
            b->SetActive(true);
            SetLabel(b, TalkerMarkup::ReplaceTextTags(option.Label, handle->Tags));
            auto callback = option.Callback;
            if (auto* button = b->GetComponent<engine::ui::Button>())
                button->onClick.AddListener(this, [callback] {
                    if (callback) callback();
                });
        }
    }

    // The routine gets a bare pointer to the node: the handle it holds keeps the conversation
    // alive, but Dialogues must not be resized while the page plays.
    DialogueShowCycle = CycleExtension::StartCycle(this, {PageRoutine(handle, &dialogue, hasValidChoices)});
}

std::vector<DialogueTalker> DialogueManager::Pages(const Dialogue& dialogue, const ConversationShowInfo& handle) const {
    const auto& talkers = handle.CurrentConversation->Talkers;
    return TalkerMarkup::CutPages(dialogue.GetText(GetLocalID()), talkers, handle.Tags);
}

engine::Routine DialogueManager::PageRoutine(std::shared_ptr<ConversationShowInfo> handle, const Dialogue* dialogue,
                                             bool hasValidChoices) {
    // Callbacks and waits below can see this showing ended or replaced, so live() is asked before
    // the routine goes on after them; otherwise it would write into a panel that is closed or
    // belongs to another page.
    const uint64_t gen = generation_;
    auto live = [this, gen] { return gen == generation_; };
    handle->AnimationCallbacks.Invoke("Idle");
    if (!live()) co_return;
    auto pages = Pages(*dialogue, *handle);
    if (DialogueOptionsContainer) DialogueOptionsContainer->gameObject().SetActive(false);
    std::string previous = "null";
    for (size_t i = 0; i < pages.size(); ++i) {
        const DialogueTalker& p = pages[i];
        float pause = 0.0f;
        // For pages by A, A and B only the third pauses: its text is cleared at once while the
        // name of A stays until the pause is over. The first page sets its name immediately and
        // never pauses.
        if (i > 0 && p.TalkerName != previous) {
            previous = p.TalkerName;
            pause = kSpeakerPause;
        } else {
            if (DialogueNPCNameText) {
                DialogueNPCNameText->SetText(p.DisplayName);
                DialogueNPCNameText->color = TalkerColor(TalkerMarkup::ToUpper(p.DisplayName));
            }
        }
        if (i == 0) previous = p.TalkerName;
        if (DialogueText) DialogueText->SetText("");
        if (pause > 0.0f && !Skipping) co_yield engine::WaitForSeconds{pause};
        if (!live()) co_return;
        Skipping = false;

        std::string lower = TalkerMarkup::ToLower(p.TalkerName);
        // The player also acts when named within a list such as "player,guard", and for "all", but
        // not for "allnpc". Of several comma-separated animations one is drawn at random.
        if (lower.find("player") != std::string::npos || lower == "all") {
            std::string anim;
            if (!p.Anim.empty()) {
                auto names = TalkerMarkup::Split(p.Anim, ',');
                anim = names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
            }
            OnPlayerAnimation.Invoke(anim);
        } else {
            OnPlayerAnimation.Invoke("");
        }
        if (!live()) co_return;

        // When the player speaks alone, the others are sent "Idle" and told to look at PLAYER; the
        // page's own animation and look-at are not passed on to them.
        if (lower == "player") {
            if (handle->MultipleNPC)
                handle->NPCAnimationCallbacks.Invoke(kAll, "Idle");
            else
                handle->AnimationCallbacks.Invoke("Idle");
            if (!live()) co_return;
            handle->LookatCallbacks.Invoke(kAll, "PLAYER");
        } else if ((lower == "all" || lower == "allnpc") && handle->MultipleNPC) {
            handle->NPCAnimationCallbacks.Invoke(kAll, p.Anim);
            if (!live()) co_return;
            handle->LookatCallbacks.Invoke(kAll, p.Lookat);
        } else if (handle->MultipleNPC) {
            auto ids = TalkerMarkup::Split(p.TalkerName, ',');
            handle->NPCAnimationCallbacks.Invoke(ids, p.Anim);
            if (!live()) co_return;
            handle->LookatCallbacks.Invoke(ids, p.Lookat);
        } else {
            handle->AnimationCallbacks.Invoke(p.Anim);
            if (!live()) co_return;
            handle->LookatCallbacks.Invoke(kAll, p.Lookat);
        }
        if (!live()) co_return;

        if (DialogueNPCNameText) {
            DialogueNPCNameText->SetText(p.DisplayName);
            DialogueNPCNameText->color = TalkerColor(TalkerMarkup::ToUpper(p.DisplayName));
        }
        CurrentAnimatedText = p.Dialogue;
        co_yield TypeRoutine(p.Dialogue);
        if (!live()) co_return;
        if (DialogueText) DialogueText->SetText(p.Dialogue);
    }

    handle->EndAnimationCallbacks.Invoke();
    if (!live()) co_return;
    OnPlayerAnimation.Invoke("");
    if (!live()) co_return;

    // AutoClose outranks the choices: such a node closes by itself even with some visible.
    bool offerChoices = !dialogue->AutoClose && hasValidChoices;
    float wait = offerChoices ? kChoicesDelay : kCloseDelay;
    while (wait > 0.0f && !Skipping) {
        co_yield nullptr;
        if (!live()) co_return;
        wait -= engine::Time::deltaTime;
    }
    Skipping = false;
    if (offerChoices) {
        if (DialogueOptionsContainer) DialogueOptionsContainer->gameObject().SetActive(true);
        if (DialogueSkipPanel) DialogueSkipPanel->SetActive(false);
        handle->NPCAnimationCallbacks.Invoke(kAll, "Idle");
        co_return;
    }
    if (InteractionMenu) InteractionMenu->SetActive(true);
    // The end action comes before the closed callbacks. If it ends the showing, the check below
    // returns and they are not raised; if it successfully calls Show instead, the generation
    // changes only at the later layout, so they still run.
    if (!dialogue->EndAction.empty()) {
        handle->ActionCallbacks.Invoke(dialogue->EndAction);
        if (!live()) co_return;
    }
    handle->ClosedCallbacks.Invoke();
}

engine::Routine DialogueManager::TypeRoutine(std::string text) {
    const uint64_t gen = generation_;
    co_yield engine::WaitForSeconds{kTypingLead};
    if (gen != generation_) co_return;
    auto chars = Characters(text);
    std::string shown;
    bool typedBlank = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        shown += chars[i];
        // A skip counts only once the first space is typed; from then on the rest appears at once.
        // In "Hi there" that is from the third character.
        if (chars[i] == " ") typedBlank = true;
        if (typedBlank && Skipping) {
            for (size_t k = i + 1; k < chars.size(); ++k) shown += chars[k];
            if (DialogueText) DialogueText->SetText(shown);
            break;
        }
        if (DialogueText) DialogueText->SetText(shown);
        co_yield engine::WaitForSeconds{kPerCharacter};
        if (gen != generation_) co_return;
    }
    // The skip that completed the text must not also end the hold; cutting that short takes a
    // second one.
    Skipping = false;
    float hold = HoldSeconds(chars.size());
    while (hold > 0.0f && !Skipping) {
        co_yield nullptr;
        if (gen != generation_) co_return;
        hold -= engine::Time::deltaTime;
    }
}

}  // namespace Solvane::Gameplay::Dialogue

namespace Solvane::Gameplay::Dialogue {

// Called when the panel goes from hidden to visible, not when one node follows another, so it
// pairs with MenuClosedNotify in End.
void DialogueManager::MenuShownNotify() {
    ShowMenu(nullptr, menuManager);
}

void DialogueManager::MenuClosedNotify() {
    HideMenu(nullptr, menuManager);
}

}  // namespace Solvane::Gameplay::Dialogue
