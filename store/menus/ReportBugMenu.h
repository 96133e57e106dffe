#pragma once
// The bug-report menu, opened from the misc menu: a title (at most 100 characters) and a
// description (at most 2000) sent as one report to the online database, once per
// application version of a saved game. The version is taken when the player is asked to
// confirm, so a cancelled confirmation uses it too; a write that fails gives it back, keeps
// what was typed and says "Gagal". One write at a time, awaited before anything is emptied.
#include <future>
#include <string>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/base/Status.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

class ReportBugMenu : public Solvane::UI::MenuController {
public:
    static constexpr size_t kTitleLimit = 100;
    static constexpr size_t kDescriptionLimit = 2000;

    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::InputField> TitleInput;
    engine::Ref<engine::ui::InputField> DescriptionInput;
    engine::Ref<engine::ui::Button> SendButton;
    engine::Ref<engine::ui::Button> CloseButton;
    // The misc menu's button that opens this one.
    engine::Ref<engine::ui::Button> OpenButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("TitleInput", TitleInput);
        v("DescriptionInput", DescriptionInput);
        v("SendButton", SendButton);
        v("CloseButton", CloseButton);
        v("OpenButton", OpenButton);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    void Show();
    void Close();
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;
    void SubmitReport();
    bool Sending() const { return sending_.valid(); }
    // The key of the last report asked for: the device id and a number of up to 8 digits.
    const std::string& LastKey() const { return lastKey_; }

private:
    void Send();
    void Failed();

    std::future<engine::Status> sending_;
    std::string versionBefore_;
    std::string lastKey_;
};
