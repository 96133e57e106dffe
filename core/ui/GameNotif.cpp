/*
 * Plays toasts as coroutines on one shared bar. A push makes an info object and hands the same
 * object to the caller and to PushSteps, which waits a frame for the caller's options, then for
 * menus and the delay, fills in text, icon, colour and sound, and starts ShowSteps to time the
 * bar. Pushes can overlap: each runs its own PushSteps, but NotificationShowRoutine holds one
 * ShowSteps, and a newer one replaces it.
 */
#include "core/ui/GameNotif.h"

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Task.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/layout/ContentSizeFitter.h"

namespace Solvane::UI {

GRIYA_COMPONENT(GameNotif);

void GameNotif::Awake() { Instance::Set<GameNotif>(this); }

void GameNotif::Start() {
    // Looked up once: without a manager at this point menu stays empty and toasts do not wait for
    // menus.
    if (Instance::Has<MenuManager>()) menu = Instance::Get<MenuManager>();
}

std::shared_ptr<GameNotifInfo> GameNotif::Push(const std::string& message) {
    GameNotif* notif = Instance::Find<GameNotif>();
    if (!notif) {
        engine::Log::Warning("GameNotif.Push \"" + message + "\": there is no toast service; nothing is shown");
        return std::make_shared<GameNotifInfo>(message, true);
    }
    return notif->PushNotification(message);
}

std::shared_ptr<GameNotifInfo> GameNotif::PushNotification(const std::string& message) {
    // Inactive: nothing is shown, but callers may still chain options on the answer.
    if (!gameObject().activeInHierarchy()) return std::make_shared<GameNotifInfo>(message, true);
    auto info = std::make_shared<GameNotifInfo>(message);
    PushRoutine = StartCoroutine(PushSteps(this, info));
    return info;
}

void GameNotif::SetFitting(bool on) {
    if (!NotificationBar) return;
    if (auto* fitter = NotificationBar->GetComponent<engine::ui::ContentSizeFitter>()) fitter->SetEnabled(on);
}

void GameNotif::SetBarShown(bool shown) {
    if (NotificationBar) NotificationBar->SetActive(shown);
}

engine::Routine GameNotif::PushSteps(GameNotif* self, std::shared_ptr<GameNotifInfo> info) {
    // The caller sets its options after the push has returned, so nothing in info is read before
    // the next frame.
    co_yield engine::WaitForNextFrame{};
    if (info->_WaitForUI) {
        co_yield engine::WaitForNextFrame{};
        co_yield engine::WaitUntil([self] { return !self->menu || !self->menu->HasMenuShowed(); });
    }
    // The delay counts from when the menus are gone, not from the push.
    co_yield engine::WaitForSeconds{info->_Delay};

    self->SetFitting(false);
    if (self->NotificationText) self->NotificationText->SetText(info->_Message);
    if (self->NotificationIcon) {
        self->NotificationIcon->gameObject().SetActive(!info->_Icon.empty());
        self->NotificationIcon->sprite = info->_Icon;
    }
    co_yield engine::WaitForNextFrame{};

    // Another push may have finished and switched fitting back on during the frame just waited.
    self->SetFitting(false);
    std::string sound = info->_Sound;
    if (self->NotificationText) {
        switch (info->_Type) {
            case NotifType::Normal: self->NotificationText->color = self->NormalNotificationColor; break;
            case NotifType::Warning: self->NotificationText->color = self->WarningNotificationColor; break;
            case NotifType::Error: self->NotificationText->color = self->ErrorNotificationColor; break;
        }
    }
    if (sound.empty()) {
        switch (info->_Type) {
            case NotifType::Normal: sound = "Notif_Normal"; break;
            case NotifType::Warning: sound = "Notif_Warning"; break;
            case NotifType::Error: sound = "Notif_Error"; break;
        }
    }
    AudioManager::Play(sound);

    // Left running, the older routine would reach its final hide and cut the new toast short: with
    // 5 seconds each and pushes 2 seconds apart, the second would vanish after about 3.
    if (self->NotificationShowRoutine.running()) self->StopCoroutine(self->NotificationShowRoutine);
    self->NotificationShowRoutine = self->StartCoroutine(ShowSteps(self, info->_Duration));

    co_yield engine::WaitForNextFrame{};
    co_yield engine::WaitForNextFrame{};
    self->SetFitting(true);
}

engine::Routine GameNotif::ShowSteps(GameNotif* self, float duration) {
    self->SetBarShown(false);
    co_yield engine::WaitForNextFrame{};
    self->SetBarShown(true);
    co_yield engine::WaitForSeconds{duration};
    self->SetBarShown(false);
}

}  // namespace Solvane::UI
