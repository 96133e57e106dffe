/*
 * Records errors from the engine log in saved data and shows them in a console menu. The log
 * callback only stores the message and raises a flag; the next Update saves it, opens the menu and
 * rebuilds the list, so no menu work happens inside the logging call. A single instance registers
 * itself in Awake, and the later steps depend on that registration.
 */
#include "tools/devmode/DebugLogger.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Frame.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(DebugLogger);

namespace {

// The record filed by the start-up, or null in a scene built without one.
template <class T>
T* Found() {
    return Instance::Has<T>() ? Instance::Get<T>() : nullptr;
}

using Solvane::UI::MenuManager;
using Solvane::UI::PopupDef;

// Gives null when the index is past the last child; a negative index is not checked.
engine::GameObject* ChildAt(engine::GameObject& go, int i) {
    return i < go.transform().childCount() ? &go.transform().GetChild(i)->gameObject() : nullptr;
}

}  // namespace

std::string DebugLogger::Entry(const std::string& message, const std::string& trace) {
    using engine::ui::EscapeRichText;
    // Both parts are escaped so that angle brackets in an error are not read as tags; the colour
    // added here is the only live markup.
    return EscapeRichText(message) + "\n\nTrace : <color=#993300>" + EscapeRichText(trace) + "</color>";
}

void DebugLogger::Awake() {
    // A second instance leaves before registered_ is set, so its Start and OnDestroy do nothing
    // and the first one keeps its listener.
    if (Instance::Has<DebugLogger>()) {
        engine::Destroy(&gameObject());
        return;
    }
    mainThread_ = std::this_thread::get_id();
    listener_ = engine::LogEvents::MessageReceived().Add(
        this, [this](const engine::LogMessage& m) { OnLog(m.condition, m.stackTrace, m.type); });
    Instance::Set(this);
    registered_ = true;
}

void DebugLogger::Start() {
    if (!registered_) return;
    data_ = Found<Solvane::Data::OtherData>();
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (ClearButton) ClearButton->onClick.AddListener(this, [this] { ClearLogs(); });
}

void DebugLogger::OnDestroy() {
    if (!registered_) return;
    engine::LogEvents::MessageReceived().Remove(listener_);
}

void DebugLogger::OnLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Assert && type != engine::LogType::Exception) return;
    // The stored message and the flag have no lock, so errors logged on other threads are dropped
    // here.
    if (std::this_thread::get_id() != mainThread_) return;
    // An error that repeats every frame with the same trace is recorded once; it is recorded again
    // only after a different trace came between.
    if (stackTrace == lastTrace_) return;
    savedLogMessage_ = Entry(condition, stackTrace);
    saveLog_ = true;
    lastTrace_ = stackTrace;
}

void DebugLogger::Update() {
    if (!saveLog_) return;
    if (data_ && !savedLogMessage_.empty()) {
        data_->DebugLogs.push_back(savedLogMessage_);
        // One entry is added at a time, so removing the oldest one is enough to return to the
        // limit.
        if (data_->DebugLogs.size() > kMaxLogs) data_->DebugLogs.erase(data_->DebugLogs.begin());
        data_->Save();
        ShowMenu(Menu.get());
        Rebuild();
    }
    // Cleared even when there is no data record, so the message is then dropped and not tried
    // again.
    saveLog_ = false;
    savedLogMessage_.clear();
}

void DebugLogger::ClearList() {
    if (!List) return;
    // Gathered beforehand because detaching shrinks the child list. Detaching also empties the
    // list at once, whenever the destruction itself takes effect.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < List->childCount(); ++i) old.push_back(&List->GetChild(i)->gameObject());
    for (auto* o : old) {
        o->SetActive(false);
        o->transform().SetParent(nullptr);
        engine::Destroy(o);
    }
}

void DebugLogger::Rebuild() {
    ClearList();
    if (!List || !data_) return;
    for (const std::string& entry : data_->DebugLogs) {
        engine::GameObject* slot = engine::content::Instantiate(Slot, List.get());
        if (!slot) return;
        if (auto* text = ChildAt(*slot, 0); text)
            if (auto* t = text->GetComponent<engine::ui::Text>()) t->SetText(entry);
        if (auto* button = ChildAt(*slot, 1); button)
            if (auto* b = button->GetComponent<engine::ui::Button>()) {
                b->onClick.RemoveAllListeners();
                // The entry is captured by value, because the saved list can lose or move its
                // strings while the button still exists.
                b->onClick.AddListener(this, [this, entry] { Copy(entry); });
            }
    }
}

void DebugLogger::Copy(const std::string& entry) {
    // What the tester saw, without the markup that coloured it.
    engine::platform::Clipboard::SetText(engine::ui::Text::StripRichText(entry));
    PopupDef d;
    d.title = "Disalin";
    d.text = "Error Log Telah Disalin Ke Clipboard, Laporkan Ke Dev Sekarang Ya :D";
    d.confirmText = "";
    d.cancelText = "";
    d.onClosed = [] {
        if (auto* m = MenuManager::Main()) m->OnMenuClosed(nullptr);
    };
    MenuManager::Popup(d);
}

void DebugLogger::Close() { HideMenu(Menu.get()); }

void DebugLogger::ClearLogs() {
    PopupDef d;
    d.type = Solvane::UI::PopupMenuType::TextButton;
    d.title = "Bersihkan";
    d.text = "Bersihkan semua log error?";
    d.confirmText = "Bersihkan";
    d.cancelText = "Batal";
    d.onConfirm = [this] {
        if (data_) {
            data_->DebugLogs.clear();
            data_->Save();
        }
        ClearList();
        MenuManager::Popup(Solvane::UI::PopupMenuType::Text, "Bersih", "Error Log berhasil dibersihkan!!");
    };
    // The console is still open under the popup: the player's controls stay stopped.
    auto keepStopped = [this] {
        if (auto* m = MenuManager::Main()) m->OnMenuShowed(this);
    };
    d.onCancel = keepStopped;
    // The console may have been closed by the time the popup goes, so the controls are stopped
    // again only while it is still active.
    d.onClosed = [this, keepStopped] {
        if (Active) keepStopped();
    };
    MenuManager::Popup(d);
}
