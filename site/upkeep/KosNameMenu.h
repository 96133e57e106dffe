#pragma once
// The menu that renames the kost. It opens with the saved name in the input; the set button
// is usable while the cleaned input is not empty; setting stores the cleaned, capped name in
// OtherData, saves it once and closes, running the close action kept from Show once.
#include <functional>
#include <string>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Solvane::Data {
class OtherData;
}

class KosNameMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::ui::InputField> InputText;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::InputField> inputTextKosName;
    engine::Ref<engine::ui::Button> btnSet;
    engine::Ref<engine::ui::Button> btnClose;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("InputText", InputText);
        v("Menu", Menu);
        v("inputTextKosName", inputTextKosName);
        v("btnSet", btnSet);
        v("btnClose", btnClose);
    }

    std::function<void()> OnClosed;

    static KosNameMenu* Main();
    void Awake() override;
    void Start() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show(std::function<void()> onClosed);
    void Show() { Show(nullptr); }
    void Close();
    void ValidateInputKosName(const std::string& inputedText);
    void SetKosName();

private:
    Solvane::Data::OtherData* Data() const;
};
