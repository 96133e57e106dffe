#pragma once
// The sign-in test scene: signs the local user in at start, pushes a throw-away saved game
// ("User<n>" holding "Test<m>") and opens the saved-game picker over the service's saved games.
#include <memory>

#include "engine/base/Component.h"
#include "engine/platform/SignIn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class GPGSTest2 : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> MessageText;
    engine::Ref<engine::ui::Button> PushButton, SavedGamesButton;

    template <class V>
    void Visit(V& v) {
        v("MessageText", MessageText);
        v("PushButton", PushButton);
        v("SavedGamesButton", SavedGamesButton);
    }

    ~GPGSTest2() override;
    void Start() override;

    void ProcessAuthentication(engine::platform::SignInStatus status);
    void PushData();
    void ShowSavedGames();

private:
    void Show(const std::string& text);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
