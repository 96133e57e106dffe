/*
 * Runs the chat menu: key 7 or Show opens it, and the buttons send or close. A sent message is
 * capped, listed locally at once and then handed to the OnChatSend listeners; a received one comes
 * in through OnChatReceived. Both add their entry through AddEntry, which keeps the list bounded,
 * and fill it by child position, so the templates' hierarchy must match the paths used here.
 */
#include "network/player/NetworkChatUI.h"

#include "core/core/Instance.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "network/player/PeerText.h"

namespace {

// Follows child indices down from t: {1, 0} is the first child of the second child. Gives null
// when a step is missing.
engine::ui::Text* TextUnder(engine::Transform* t, std::initializer_list<int> path) {
    for (int i : path) {
        if (!t || t->childCount() <= i) return nullptr;
        t = t->GetChild(i);
    }
    return t ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

void NetworkChatUI::Awake() { Instance::Set(this); }

void NetworkChatUI::Start() {
    if (SendButton) SendButton->onClick.AddListener(this, [this] { SendChat(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

void NetworkChatUI::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Alpha7) && !Active) Show();
}

void NetworkChatUI::Show() {
    engine::GameObject* first = transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
    ShowMenu(first);
    if (ChatInput) ChatInput->SetText("");
}

void NetworkChatUI::Close() {
    engine::GameObject* first = transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
    HideMenu(first);
}

engine::GameObject* NetworkChatUI::AddEntry(engine::GameObject* entryTemplate) {
    if (!entryTemplate || !ChatList) return nullptr;
    engine::GameObject* entry = engine::content::Instantiate(*entryTemplate, ChatList.get());
    entry->SetActive(true);
    // Entries destroyed this frame are still children until the frame ends.
    std::vector<engine::Transform*> live;
    for (int i = 0; i < ChatList->childCount(); ++i)
        if (!ChatList->GetChild(i)->gameObject().IsDestroyPending()) live.push_back(ChatList->GetChild(i));
    // One removal is enough, since each call adds only one entry.
    if (static_cast<int>(live.size()) > kMaxEntries) engine::Destroy(&live.front()->gameObject());
    return entry;
}

void NetworkChatUI::SendChat() {
    std::string text = ChatInput ? ChatInput->text() : std::string();
    // Counted in characters, not bytes.
    size_t chars = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, two bytes but
    // one character.
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    // Text that is too short stays in the input field, as the field is cleared only after a send.
    if (chars < kMinLength) return;
    text = griya::net::CapText(text, griya::net::kMaxChatLength);
    if (auto* entry = AddEntry(OwnChatTemplate.get()))
        griya::net::SetPlainText(TextUnder(&entry->transform(), {0, 0}), text);
    OnChatSend.Invoke(text);
    if (ChatInput) ChatInput->SetText("");
}

void NetworkChatUI::OnChatReceived(const std::string& sender, const std::string& message) {
    // Only an immediate repeat is dropped; the same message counts as new once another has come
    // between.
    if (sender == lastGameChat.Sender && message == lastGameChat.Message) return;
    if (auto* entry = AddEntry(OtherChatTemplate.get())) {
        griya::net::SetPlainText(TextUnder(&entry->transform(), {0}),
                                 griya::net::CapText(sender, griya::net::kMaxNameLength));
        griya::net::SetPlainText(TextUnder(&entry->transform(), {1, 0}),
                                 griya::net::CapText(message, griya::net::kMaxChatLength));
    }
    // Kept uncapped, as the comparison above uses the raw strings, and stored even when no entry
    // could be made.
    lastGameChat = GameChat{sender, message};
}

GRIYA_COMPONENT(NetworkChatUI);
