/*
 * Connects the menu's buttons to their handlers and turns the room manager's answers into menu
 * state. JoinOrCreateRoom only swaps the main panel for the room panel; JoinRoom and CreateRoom
 * then disable the controls, ask Manager and return. Its success callback closes the menu, while
 * its failure callback goes through Failed, which leaves the menu open for another try.
 */
#include "network/rooms/NetworkJoinUI.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "network/player/NetworkChatUI.h"

void NetworkJoinUI::Start() {
    // A button that is not set is skipped, so the menu also starts without it.
    auto bind = [this](engine::Ref<engine::ui::Button>& b, void (NetworkJoinUI::*handler)()) {
        if (b) b->onClick.AddListener(this, [this, handler] { (this->*handler)(); });
    };
    bind(JoinSingleplayerButton, &NetworkJoinUI::JoinSinglePlayer);
    bind(JoinRandomRoonButton, &NetworkJoinUI::JoinRandomRoom);
    bind(CreateOrJoinRoomButon, &NetworkJoinUI::JoinOrCreateRoom);
    bind(JoinRoomButton, &NetworkJoinUI::JoinRoom);
    bind(CreateRoomButton, &NetworkJoinUI::CreateRoom);
    Show();
}

// Goes back to the main panel with usable controls, whatever panel or disabled state the last use
// left behind.
void NetworkJoinUI::Show() {
    ShowMenu(nullptr);
    if (Menu) Menu->SetActive(true);
    if (MainJoinPanel) MainJoinPanel->SetActive(true);
    if (MultiplayerJoinPanel) MultiplayerJoinPanel->SetActive(false);
    ToggleDisabledButton(false);
}

void NetworkJoinUI::Close() { HideMenu(Menu.get()); }

void NetworkJoinUI::ToggleDisabledButton(bool disabled) {
    for (auto* b : {JoinSingleplayerButton.get(), JoinRandomRoonButton.get(), CreateOrJoinRoomButon.get(),
                    JoinRoomButton.get(), CreateRoomButton.get()})
        if (b) b->interactable = !disabled;
    if (PrivateRoomToggle) PrivateRoomToggle->interactable = !disabled;
    if (RoomCodeInput) RoomCodeInput->interactable = !disabled;
}

void NetworkJoinUI::JoinSinglePlayer() {
    engine::Log::Info("Entering As Singleplayer");
    if (Manager) Manager->JoinSinglePlayer();
    Close();
    // The chat's entry in the menu manager's list is found by address, so other menus stay listed.
    // Without a chat or a menu manager this step is skipped.
    if (auto* chat = Instance::Find<NetworkChatUI>())
        if (auto* menus = Solvane::UI::MenuManager::Main())
            std::erase_if(menus->Menus,
                          [chat](const engine::Ref<Solvane::UI::MenuController>& m) { return m.get() == chat; });
    // Takes the whole object, not just this component, so this menu is gone once single player is
    // chosen.
    engine::Destroy(&gameObject());
}

void NetworkJoinUI::JoinRandomRoom() { engine::Log::Info("Joining Random Room"); }

void NetworkJoinUI::JoinOrCreateRoom() {
    ToggleDisabledButton(false);
    if (MainJoinPanel) MainJoinPanel->SetActive(false);
    if (MultiplayerJoinPanel) MultiplayerJoinPanel->SetActive(true);
}

void NetworkJoinUI::Failed() {
    ToggleDisabledButton(false);
    Solvane::UI::PopupDef def;
    def.type = Solvane::UI::PopupMenuType::Text;
    def.title = "Failed";
    def.text = "Failed to connect. Please check your internet connection.";
    // A ShowPopup set on the manager takes precedence; the menu manager is used when there is no
    // manager or no function set.
    if (Manager && Manager->ShowPopup) Manager->ShowPopup(def);
    else Solvane::UI::MenuManager::Popup(def);
}

void NetworkJoinUI::JoinRoom() {
    std::string code = RoomCodeInput ? RoomCodeInput->text() : std::string();
    // Tested before the controls are disabled: returning after that would leave them disabled,
    // with no callback to come that enables them.
    if (code.empty() || !Manager) return;
    engine::Log::Info("Joining Room " + code);
    ToggleDisabledButton(true);
    // The answer may come many frames later, when the menu may be gone. The callbacks therefore
    // hold a Ref and test it instead of capturing this.
    engine::Ref<NetworkJoinUI> self(this);
    Manager->JoinRoom(
        code,
        [self] {
            if (!self) return;
            engine::Log::Info("Room joined");
            self->ToggleDisabledButton(false);
            self->Close();
        },
        [self] {
            if (self) self->Failed();
        });
}

void NetworkJoinUI::CreateRoom() {
    // As in JoinRoom, this has to come before the controls are disabled.
    if (!Manager) return;
    engine::Log::Info("Creating Room");
    ToggleDisabledButton(true);
    engine::Ref<NetworkJoinUI> self(this);
    Manager->CreateRoom(
        [self](const std::string& code) {
            if (!self) return;
            self->ToggleDisabledButton(false);
            self->Close();
            engine::Log::Info("Room created with join code : " + code);
        },
        [self] {
            if (self) self->Failed();
        });
}

GRIYA_COMPONENT(NetworkJoinUI);
