// The interact button: offer order and fallback, the two-frame command, withdrawal, one
// action per press, offers of destroyed objects, and the two generic interactables.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/interaction/InteractDoSomething.h"
#include "state/interaction/InteractOpenMenu.h"
#include "state/interaction/InteractionManager.h"
#include "state/menus/GameMenuManager.h"
#include "tests/support/Harness.h"

namespace griya::test {
namespace {

using namespace Wiskara::Interaction;

// Counts what the manager does to an offered object. Interact() raises only used here; the
// fixture's calls is raised by the callback that Offer() hands to the manager, so the two are
// separate counts.
class Thing : public engine::Behaviour, public IInteractable {
public:
    std::string InteractLabel() const override { return "Pakai"; }
    void Interact() override { ++used; }
    void OnInteractStart() override { ++starts; }
    void OnInteractEnd() override { ++ends; }
    int used = 0, starts = 0, ends = 0;
};

class InteractionTest : public ::testing::Test {
protected:
    // The button, its children and the manager's fields are all set up inside one batch, and a
    // frame is stepped only afterwards, so the first frame sees a fully wired manager. Icon is
    // created before Label and so becomes child 0 of the button, which a test below relies on.
    InteractionTest() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("Interaction");
        auto* buttonObj = engine::NewGameObject("Button", &root->transform());
        button = &buttonObj->AddComponent<engine::ui::Button>();
        engine::NewGameObject("Icon", &buttonObj->transform())->AddComponent<engine::ui::Image>();
        label = &engine::NewGameObject("Label", &buttonObj->transform())->AddComponent<engine::ui::Text>();
        manager = &root->AddComponent<InteractionManager>();
        manager->InteractButton = button;
        manager->InteractObjectIcon = "obj";
        manager->InteractSleepIcon = "sleep";
        rt.EndBatch();
        h.Step(1);
    }
    Thing& MakeThing(const std::string& name) { return engine::NewGameObject(name)->AddComponent<Thing>(); }
    // The callback gets the interface pointer back and casts it down to Thing without a check, so
    // only Things may be offered through this helper. It also captures the fixture, to count each
    // run in calls.
    void Offer(Thing& t, const std::string& text, InteractType type = InteractType::InteractObject,
               bool removeAfter = false) {
        manager->AddInteraction([this](IInteractable* o) { ++calls; static_cast<Thing*>(o)->Interact(); }, &t, text,
                                removeAfter, type);
    }
    bool ButtonShown() const { return button->gameObject().activeSelf(); }

    // As a member, the harness is constructed before the constructor body asks for
    // Runtime::Current(). The pointers below it do not own their components.
    Harness h;
    InteractionManager* manager = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* label = nullptr;
    // Runs of the command, summed over all Things of a test and never reset, so later expectations
    // in a test include the earlier runs.
    int calls = 0;
};

TEST_F(InteractionTest, LatestOfferShowsAndWithdrawalFallsBackToTheEarliest) {
    EXPECT_FALSE(ButtonShown());
    Thing& a = MakeThing("A");
    Thing& b = MakeThing("B");
    Thing& c = MakeThing("C");
    Offer(a, "Tidur", InteractType::Sleep);
    Offer(b, "Buka");
    Offer(c, "Ambil");
    EXPECT_EQ(manager->lastInteractObject, &c);
    EXPECT_EQ(label->text, "Ambil");
    manager->RemoveInteraction(&c);
    EXPECT_EQ(c.ends, 1);
    EXPECT_EQ(manager->lastInteractObject, &a) << "back to the earliest remaining offer";
    // The first start came when A was the only offer, the second when C's withdrawal brought A
    // back. B is the more recent offer, but the fallback takes the front of the list.
    EXPECT_EQ(a.starts, 2);
    // Child 0 is the Icon object. A was offered as Sleep, so falling back to it must also bring
    // back the picture set in InteractSleepIcon, not just the label.
    auto* icon = button->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>();
    EXPECT_EQ(icon->sprite, "sleep");
    // B is already in the list, so this offer updates its entry: the size stays 2 and B stays at
    // index 1, yet B is shown again with the new text.
    Offer(b, "Tutup");
    ASSERT_EQ(manager->Interactions.size(), 2u);
    EXPECT_EQ(manager->Interactions[1].object, &b) << "a new label keeps the offer's place";
    EXPECT_EQ(label->text, "Tutup");
    manager->RemoveInteraction(&a);
    manager->RemoveInteraction(&b);
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(manager->lastInteractObject, nullptr);
}

TEST_F(InteractionTest, CommandRunsTwoFramesLaterOncePerPress) {
    Thing& a = MakeThing("A");
    Offer(a, "Tidur");
    // Three presses fall within one wait: two before the first step and one between the steps.
    // Only the first counts, so calls goes 0, 1 and stays at 1 through four more frames; if each
    // press queued its own command it would reach 3.
    manager->OnInteract();
    manager->OnInteract();  // a second press during the wait
    h.Step(1);
    EXPECT_EQ(calls, 0);
    manager->OnInteract();
    h.Step(1);
    EXPECT_EQ(calls, 1);
    h.Step(4);
    EXPECT_EQ(calls, 1) << "presses while the command was pending are ignored";
    manager->OnInteract();
    h.Step(2);
    EXPECT_EQ(calls, 2) << "a press after the action is a new action";
}

TEST_F(InteractionTest, WithdrawnDuringTheWaitDoesNothingAndRemoveAfterUseDropsTheOffer) {
    Thing& a = MakeThing("A");
    Offer(a, "Ambil");
    manager->OnInteract();
    h.Step(1);
    // One of the two frames has passed, so the command is still pending when its offer goes. Three
    // more steps take the test well past the moment it would have run.
    manager->RemoveInteraction(&a);
    h.Step(3);
    EXPECT_EQ(calls, 0);

    // Withdrawn while another offer remains: the button moves on, the press does nothing.
    Thing& b = MakeThing("B");
    Offer(b, "Buka");
    Offer(a, "Ambil");
    // The press belongs to A, the object shown at that moment. B is shown by the time the wait
    // ends, but the command must not pass over to it, so calls stays 0.
    manager->OnInteract();
    manager->RemoveInteraction(&a);
    h.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager->lastInteractObject, &b);
    manager->RemoveInteraction(&b);

    // With removeAfter set, the manager itself drops the offer once the command has run. The
    // hidden button is checked two frames later than the missing offer.
    Offer(a, "Ambil", InteractType::Pickup, true);
    manager->OnInteract();
    h.Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager->IsOffered(&a));
    h.Step(2);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(InteractionTest, TheInteractActionRunsTheCommand) {
    Thing& a = MakeThing("A");
    Offer(a, "Buka");
    // The press goes through the input layer instead of a direct OnInteract() call. The button is
    // held for one frame and released, and the three further frames cover the two-frame wait.
    engine::Input::Actions().SetVirtualButton(engine::InputAction::Interact, true);
    h.Step(1);
    engine::Input::Actions().SetVirtualButton(engine::InputAction::Interact, false);
    h.Step(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(InteractionTest, OffersOfDestroyedObjectsGoByThemselves) {
    Thing& a = MakeThing("A");
    Thing& b = MakeThing("B");
    Offer(a, "A");
    Offer(b, "B");
    manager->OnInteract();
    // No RemoveInteraction() call is made for B, so the manager has to notice the destruction
    // itself, drop the entry and show A. B must not be used after the step that follows.
    engine::Destroy(&b.gameObject());
    h.Step(3);
    EXPECT_EQ(calls, 0) << "the shown object left during the wait";
    EXPECT_EQ(manager->Interactions.size(), 1u);
    EXPECT_EQ(manager->lastInteractObject, &a);
    EXPECT_EQ(label->text, "A");
    engine::Destroy(&a.gameObject());
    h.Step(2);
    EXPECT_FALSE(ButtonShown());
}

TEST_F(InteractionTest, DoSomethingWithdrawsItselfBeforeRaisingItsEvent) {
    auto& d = engine::NewGameObject("Door")->AddComponent<InteractDoSomething>();
    EXPECT_EQ(d.InteractLabel(), "Buka");
    Thing& a = MakeThing("A");
    Offer(a, "A");
    manager->AddInteraction([](IInteractable* o) { o->Interact(); }, &d, d.InteractLabel(), d.InteractType());
    // Starts as true so that the test also fails if the event is never raised. Both handlers
    // capture locals by reference, which holds because they run inside the step below.
    bool offeredWhenRaised = true;
    int ended = 0;
    d.OnInteractEndCallback.Add([&] { ++ended; });
    d.OnInteract.Add([&] { offeredWhenRaised = manager->IsOffered(&d); });
    manager->OnInteract();
    h.Step(2);
    EXPECT_FALSE(offeredWhenRaised);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(manager->lastInteractObject, &a);
}

// Uses its own harness because no interaction manager is involved: Interact() is called directly
// on the sign. The content root has to be set before the popup prefabs are fetched from the
// library.
TEST(InteractOpenMenu, TextPopupWithoutIconIconPopupWithOne) {
    Harness h;
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    auto& rt = engine::Runtime::Current();
    rt.BeginBatch();
    auto* canvas = engine::NewGameObject("Canvas");
    auto* popups = engine::NewGameObject("Popups", &canvas->transform());
    auto& mm = canvas->AddComponent<Solvane::UI::GameMenuManager>();
    auto& lib = engine::content::PrefabLibrary::Shared();
    mm.PopupController.Popup_TextOnly = lib.Get("Popup_TextOnly");
    mm.PopupController.Popup_Icon = lib.Get("Popup_Icon");
    mm.PopupController.PopupParent = &popups->transform();
    auto& sign = engine::NewGameObject("Sign")->AddComponent<InteractOpenMenu>();
    sign.Title = "Papan";
    sign.Message = "Kost Griya";
    rt.EndBatch();
    sign.Interact();
    EXPECT_EQ(popups->transform().childCount(), 1);
    EXPECT_EQ(popups->transform().GetChild(0)->gameObject().name, "Popup_TextOnly(Clone)");
    // Setting Icon alone switches the prefab. No frame is stepped between the two calls, so the
    // first popup is still child 0 and the new one is found at index 1.
    sign.Icon = "Icon_Sign";
    sign.Interact();
    EXPECT_EQ(popups->transform().GetChild(1)->gameObject().name, "Popup_Icon(Clone)");
}

}  // namespace
}  // namespace griya::test
