#pragma once
// The co-op chat menu (key 7 opens it): sends what the player typed when it is longer than
// 3 characters (cut to 200) and lists the sent and received lines, at most 50, the oldest
// going first. A received line equal to the last one received (sender and message) is not
// listed again. Lines are shown as plain text.
#include <string>

#include "core/ui/MenuController.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "network/rpc/GameChat.h"

class NetworkChatUI : public Solvane::UI::MenuController {
public:
    static constexpr int kMaxEntries = 50;
    static constexpr size_t kMinLength = 4;

    engine::Ref<engine::ui::InputField> ChatInput;
    engine::Ref<engine::GameObject> OwnChatTemplate;
    engine::Ref<engine::GameObject> OtherChatTemplate;
    engine::Ref<engine::Transform> ChatList;
    engine::Ref<engine::ui::Button> SendButton;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("ChatInput", ChatInput);
        v("OwnChatTemplate", OwnChatTemplate);
        v("OtherChatTemplate", OtherChatTemplate);
        v("ChatList", ChatList);
        v("SendButton", SendButton);
        v("CloseButton", CloseButton);
    }

    engine::Event<const std::string&> OnChatSend;
    GameChat lastGameChat{"-asd", "asdasd"};

    void Awake() override;
    void Start() override;
    void Update() override;
    void Show();
    void Close();
    void SendChat();
    void OnChatReceived(const std::string& sender, const std::string& message);

private:
    engine::GameObject* AddEntry(engine::GameObject* entryTemplate);
};
