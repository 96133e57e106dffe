#pragma once
// The component on each popup template: title, text, icon and up to three buttons. The
// confirm and cancel buttons show only when their callbacks are given; the close button by
// flag. A closing click first settles the cursor and the player controls for the menus that
// remain (MenuManager::SyncLock), then runs the caller's callback, and the popup goes away
// at the end of the frame. A template may lack any widget; a missing one is skipped.
#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PopupMenu : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> InfoText;
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<engine::ui::Button> Button1;  // confirm; its first child holds its label
    engine::Ref<engine::ui::Button> Button2;  // cancel; the same
    std::function<void()> OnClosed;

    template <class V>
    void Visit(V& v) {
        v("Icon", Icon);
        v("TitleText", TitleText);
        v("InfoText", InfoText);
        v("CloseButton", CloseButton);
        v("Button1", Button1);
        v("Button2", Button2);
    }

    // `icon` is a sprite key (empty: none).
    void Show(const std::string& title, const std::string& text, const std::string& icon,
              const std::string& confirmText, const std::string& cancelText, std::function<void()> onConfirm,
              std::function<void()> onCancel, std::function<void()> onClosed, bool confirmCloses,
              bool cancelCloses, bool showCloseButton);
    // Settles the cursor and controls, runs OnClosed when asked, and destroys the popup.
    void Close(bool callOnClosed);

private:
    static void SetLabel(engine::ui::Button& button, const std::string& text);
    void Remove();
};
