// The conversation panel as placed in the gameplay scene: a conversation shows its talker and
// typed page there, the interact button steps aside, a click on the skip area hurries the
// typing and the choice buttons lead on to the next page.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "core/dialogue/Conversation.h"
#include "core/dialogue/DialogueManager.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ContentRoot.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::ClickPath;
using engine::ui::IsShownPath;
using engine::ui::TextAtPath;
using Solvane::Gameplay::Dialogue::Conversation;
using Solvane::Gameplay::Dialogue::DialogueManager;

const std::string kPanel = "Canvas/Dialogue/Panel/";

TEST(GameSceneDialogue, AConversationShowsInThePanelAndItsChoicesLeadOn) {
    GameScene g(false);
    ASSERT_TRUE(Instance::Has<DialogueManager>()) << "the gameplay scene has a conversation panel";
    auto* dm = Instance::Get<DialogueManager>();
    auto conversation = Conversation::Load(engine::content::ContentRoot().string(), "sample_greeting");
    ASSERT_TRUE(conversation);
    int key = 0;
    ASSERT_TRUE(dm->Show(&key, conversation));
    g.f.h.RunSeconds(0.2f);
    EXPECT_TRUE(IsShownPath(kPanel + "Box/Text"));
    EXPECT_FALSE(IsShownPath("Canvas/HUD/InteractButton")) << "the interact button steps aside";
    EXPECT_TRUE(Solvane::UI::MenuManager::Main()->HasMenuShowed());

    // The skip area hurries the typing: the first page is whole well before its own pace.
    ASSERT_TRUE(ClickPath(kPanel + "Skip"));
    g.f.h.RunSeconds(1.0f);
    EXPECT_EQ(TextAtPath(kPanel + "Box/Name"), "Bu Sri");
    EXPECT_NE(TextAtPath(kPanel + "Box/Text").find("Selamat datang di kost"), std::string::npos);

    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return IsShownPath(kPanel + "Options/Option0"); }, 60.0f, 0.05f))
        << "the choices come once the pages are read";
    EXPECT_EQ(TextAtPath(kPanel + "Options/Option0/Label"), "Saya mau sewa kamar.");
    EXPECT_FALSE(IsShownPath(kPanel + "Options/Option1")) << "its condition does not hold";
    EXPECT_EQ(TextAtPath(kPanel + "Options/Option2/Label"), "Sampai jumpa.");
    ASSERT_TRUE(ClickPath(kPanel + "Options/Option2"));
    ASSERT_TRUE(g.f.h.RunUntilGameTime(
        [&] { return TextAtPath(kPanel + "Box/Text").find("Sampai jumpa lagi") != std::string::npos; }, 30.0f, 0.05f));

    dm->End(&key);
    EXPECT_FALSE(IsShownPath(kPanel + "Box/Text"));
    g.f.h.Step(2);
    EXPECT_FALSE(IsShownPath("Canvas/HUD/InteractButton")) << "with nothing to offer, the button comes back hidden";
    EXPECT_FALSE(Solvane::UI::MenuManager::Main()->HasMenuShowed()) << "the player's controls come back";
}

}  // namespace
}  // namespace griya::test
