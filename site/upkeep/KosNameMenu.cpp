/*
 * Edits the stored name: Show fills the input, each change of the text switches the set button,
 * and SetKosName stores the result. The set button, the close button and a background click all
 * end in Close, so the callback given to Show runs whether or not the name was changed.
 */
#include "site/upkeep/KosNameMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/upkeep/KosName.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(KosNameMenu);

KosNameMenu* KosNameMenu::Main() { return Instance::Has<KosNameMenu>() ? Instance::Get<KosNameMenu>() : nullptr; }

void KosNameMenu::Awake() { Instance::Set(this); }

void KosNameMenu::Start() {
    if (inputTextKosName)
        inputTextKosName->onValueChanged.AddListener(
            [self = engine::Ref<KosNameMenu>(this)](const std::string& text) {
                if (self) self->ValidateInputKosName(text);
            });
    if (btnSet)
        btnSet->onClick.AddListener([self = engine::Ref<KosNameMenu>(this)] {
            if (self) self->SetKosName();
        });
    if (btnClose)
        btnClose->onClick.AddListener([self = engine::Ref<KosNameMenu>(this)] {
            if (self) self->Close();
        });
}

Solvane::Data::OtherData* KosNameMenu::Data() const {
    using Solvane::Data::OtherData;
    return Instance::Has<OtherData>() ? Instance::Get<OtherData>() : nullptr;
}

void KosNameMenu::Show(std::function<void()> onClosed) {
    ShowMenu(Menu.get());
    const std::string name = Data() ? Data()->kosName : std::string();
    if (InputText) InputText->SetText(name);
    // Called directly so the button fits the opening text even if filling the input raises no
    // change event. It comes after SetText because it reads the input back.
    ValidateInputKosName(inputTextKosName ? inputTextKosName->text() : name);
    OnClosed = std::move(onClosed);
}

void KosNameMenu::Close() {
    HideMenu(Menu.get());
    // The callback is moved out and the member cleared before it runs, so a callback that calls
    // Close again is not run twice, and one that calls Show keeps its new callback.
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
}

void KosNameMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void KosNameMenu::ValidateInputKosName(const std::string& inputedText) {
    // A name of nothing but dropped characters would be stored empty: it cannot be set.
    if (btnSet) btnSet->interactable = !CleanKosName(inputedText).empty();
}

void KosNameMenu::SetKosName() {
    if (!inputTextKosName) return;
    // Validation never alters the input, so the text is cleaned again here: of 30 typed letters
    // the first 24 are stored. An empty result or absent data leaves the menu open.
    const std::string name = CleanKosName(inputTextKosName->text());
    Solvane::Data::OtherData* data = Data();
    if (name.empty() || !data) return;
    data->kosName = name;
    data->Save();
    // Closing comes last because the close callback may read the name from OtherData, as the board
    // does.
    Close();
}
