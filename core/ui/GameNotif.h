#pragma once
// Toasts: one bar with a text, an optional icon, and a colour and sound by kind, shown for
// some seconds once no menu is open. Every push runs its own routine; the toast that reaches
// its show step last takes the bar and stays for its own full duration. Files itself in
// Instance under "GameNotif" when made.
#include <memory>
#include <string>

#include "core/ui/GameNotifInfo.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Solvane::UI {

class GameNotif : public engine::Behaviour {
public:
    // The bar, a child of the toast object (hiding the toast object itself would stop its
    // routines); a ContentSizeFitter on it sizes it to its text.
    engine::Ref<engine::GameObject> NotificationBar;
    engine::Ref<engine::ui::Text> NotificationText;
    engine::Ref<engine::ui::Image> NotificationIcon;
    engine::Color NormalNotificationColor = engine::Color::White();
    engine::Color WarningNotificationColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color ErrorNotificationColor{1.0f, 0.3f, 0.3f, 1.0f};

    engine::Coroutine NotificationShowRoutine;
    engine::Coroutine PushRoutine;
    engine::Ref<MenuManager> menu;

    template <class V>
    void Visit(V& v) {
        v("NotificationBar", NotificationBar);
        v("NotificationText", NotificationText);
        v("NotificationIcon", NotificationIcon);
        v("NormalNotificationColor", NormalNotificationColor);
        v("WarningNotificationColor", WarningNotificationColor);
        v("ErrorNotificationColor", ErrorNotificationColor);
    }

    // PushNotification on the filed toast component. Never null: without a toast component
    // (or with an inactive one) the answer is an inert info that shows nothing.
    static std::shared_ptr<GameNotifInfo> Push(const std::string& message);
    std::shared_ptr<GameNotifInfo> PushNotification(const std::string& message);

    void Awake() override;
    void Start() override;

private:
    static engine::Routine PushSteps(GameNotif* self, std::shared_ptr<GameNotifInfo> info);
    static engine::Routine ShowSteps(GameNotif* self, float duration);
    void SetFitting(bool on);
    void SetBarShown(bool shown);
};

}  // namespace Solvane::UI
