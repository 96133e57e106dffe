/*
 * Fills one popup's widgets from the caller's values and wires its buttons. Show forces the lock
 * and gives each closing button, in this order, the lock sync, the caller's callback and the
 * removal; Close runs the same three steps directly. Both lock helpers do nothing when there is no
 * main MenuManager.
 */
#include "core/ui/PopupMenu.h"

#include "core/ui/MenuManager.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(PopupMenu);

namespace {
void SyncLock() {
    if (auto* manager = Solvane::UI::MenuManager::Main()) manager->SyncLock();
}
void ForceLock() {
    if (auto* manager = Solvane::UI::MenuManager::Main()) manager->ForceLock();
}
}  // namespace

void PopupMenu::SetLabel(engine::ui::Button& button, const std::string& text) {
    engine::Transform& t = button.transform();
    if (t.childCount() == 0) return;
    if (auto* label = t.GetChild(0)->gameObject().GetComponent<engine::ui::Text>()) label->SetText(text);
}

void PopupMenu::Remove() { engine::Destroy(&gameObject()); }

// Call it once per popup: listeners are only added here, so a second call would leave the first
// call's callbacks on the buttons as well.
void PopupMenu::Show(const std::string& title, const std::string& text, const std::string& icon,
                     const std::string& confirmText, const std::string& cancelText, std::function<void()> onConfirm,
                     std::function<void()> onCancel, std::function<void()> onClosed, bool confirmCloses,
                     bool cancelCloses, bool showCloseButton) {
    OnClosed = onClosed;
    ForceLock();

    if (TitleText) TitleText->SetText(title);
    if (InfoText) InfoText->SetText(text);
    if (Icon) Icon->sprite = icon;

    if (Button1) {
        Button1->gameObject().SetActive(static_cast<bool>(onConfirm));
        SetLabel(*Button1, confirmText);
        // The sync comes before the callback so that, if the callback shows another popup, that
        // popup's ForceLock has the last word. Without confirmCloses only the callback is
        // attached, and the click leaves popup and lock alone.
        if (confirmCloses) Button1->onClick.AddListener(this, [] { SyncLock(); });
        if (onConfirm) Button1->onClick.AddListener(this, onConfirm);
        if (confirmCloses) Button1->onClick.AddListener(this, [this] { Remove(); });
    }
    if (Button2) {
        Button2->gameObject().SetActive(static_cast<bool>(onCancel));
        SetLabel(*Button2, cancelText);
        if (cancelCloses) Button2->onClick.AddListener(this, [] { SyncLock(); });
        if (onCancel) Button2->onClick.AddListener(this, onCancel);
        if (cancelCloses) Button2->onClick.AddListener(this, [this] { Remove(); });
    }
    if (CloseButton) {
        CloseButton->gameObject().SetActive(showCloseButton);
        CloseButton->onClick.AddListener(this, [] { SyncLock(); });
        if (onClosed) CloseButton->onClick.AddListener(this, onClosed);
        CloseButton->onClick.AddListener(this, [this] { Remove(); });
    }
}

void PopupMenu::Close(bool callOnClosed) {
    SyncLock();
    if (callOnClosed && OnClosed) OnClosed();
    Remove();
}
