/*
 * Decides at scene start between the what's-new panel and the opening cutscene. Start either plays
 * the opening at once or hands it to the welcome menu to run before its first welcome. Both ways
 * lead through PlayOpening, whose closing step runs whether the cutscene could be played or not.
 */
#include "story/hooks/FirstGameCutscene.h"

#include <memory>

#include "core/core/Instance.h"
#include "core/cutscenes/CutsceneManager.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "engine/timeline/TimelineAsset.h"
#include "state/data/OtherData.h"
#include "state/menus/WelcomeMenu.h"
#include "state/settings/SelectLanguageMenu.h"

GRIYA_COMPONENT(FirstGameCutscene);

using Solvane::Gameplay::Cutscenes::CutsceneManager;

void FirstGameCutscene::Start() {
    auto* other = Instance::Find<Solvane::Data::OtherData>();
    // Without OtherData nothing is started here, the music included.
    if (!other) return;
    if (!other->FirstOpen) {
        WelcomeMenu::ShowWhatsNew();
        StartMusic();
        return;
    }
    engine::Ref<FirstGameCutscene> self(this);
    auto* language = Instance::Find<SelectLanguageMenu>();
    if (language && language->Active) {
        // The cutscene speaks the chosen language: it waits for the choice.
        WelcomeMenu::BeforeFirstWelcome = [self](std::function<void()> welcome) {
            // The hook may run after this object is gone; the welcome is then still called, so the
            // panel is not lost.
            if (auto* s = self.get()) s->PlayOpening(std::move(welcome));
            else if (welcome) welcome();
        };
        return;
    }
    PlayOpening([] { WelcomeMenu::ShowRegistered(); });
}

void FirstGameCutscene::PlayOpening(std::function<void()> then) {
    auto* manager = Instance::Find<CutsceneManager>();
    std::shared_ptr<const engine::TimelineAsset> timeline;
    if (auto loaded = engine::TimelineAsset::Load(engine::content::ContentRoot().string(), Cutscene))
        timeline = std::make_shared<const engine::TimelineAsset>(std::move(*loaded));
    engine::Ref<FirstGameCutscene> self(this);
    engine::Ref<CutsceneManager> shown(manager);
    // Shared by the normal end and the failure below: close the cutscene, start the music, run
    // `then`. A missing manager or timeline therefore does not hold back the welcome panel.
    auto ended = [self, shown, then] {
        if (auto* m = shown.get()) m->Close();
        if (auto* s = self.get()) s->StartMusic();
        if (then) then();
    };
    if (!manager || !timeline) {
        engine::Log::Error("FirstGameCutscene: the opening cutscene \"" + Cutscene + "\" cannot be played");
        ended();
        return;
    }
    manager->Show(timeline, ended);
}

void FirstGameCutscene::StartMusic() {
    if (auto* music = BGMusic.get()) music->Play();
}
