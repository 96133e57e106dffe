// The worn player skin: owned skins from the record (unknown keys left out), the body copied
// onto both player bodies, the saved key replaced a frame after start when it names no skin,
// and a designer default that names no skin.
#include <gtest/gtest.h>

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRoot.h"
#include "state/data/UserData.h"
#include "tests/state/StateFixture.h"
#include "world/skins/NPCSkin.h"
#include "world/skins/PlayerSkinController.h"

namespace griya::test {
namespace {

using Solvane::Data::UserData;

// Boots the state fixture, lets `before` edit the player's record, and only then builds a setup
// object holding two empty bodies and the controller under test. The controller's fields are all
// filled before the batch ends. The constructor stops there, so each test steps the frames itself
// and can look at the state between start and the first application of a skin.
struct SkinRig {
    explicit SkinRig(const std::function<void(UserData&)>& before = nullptr, const std::string& defaultSkin = "Default") {
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        f.Boot();
        f.h.Step(1);
        user = Instance::Get<UserData>();
        if (before) before(*user);
        // Counting starts after `before` has run, so `saves` holds only what the controller or a
        // later call causes.
        user->OnDataSaved([this] { ++saves; });
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* root = engine::NewGameObject("PlayerSetup");
        tp = &engine::NewGameObject("TPBody", &root->transform())->transform();
        fp = &engine::NewGameObject("FPBody", &root->transform())->transform();
        c = &root->AddComponent<PlayerSkinController>();
        c->TPBody = tp;
        c->FPBody = fp;
        // These four keys are the known skins. Skin_Hilang and Skin_Tiada, used by the tests, are
        // unknown because they are not listed here. The order matters too: "Default" stands first,
        // which makes it the last fallback.
        for (const char* k : {"Default", "Skin_Batik", "Skin_Kebaya", "Skin_Pendekar"}) c->SkinRefs.emplace_back(k);
        c->DefaultSkin.SetKey(defaultSkin);
        rt.EndBatch();
    }
    int Live(engine::Transform* t) const {
        int n = 0;
        // A replaced body can still hang under its parent while it waits to be destroyed, so a
        // plain childCount() could count old and new together. The negated flag adds 1 for a child
        // that stays and 0 for one on its way out.
        for (int i = 0; i < t->childCount(); ++i) n += !t->GetChild(i)->gameObject().IsDestroyPending();
        return n;
    }

    StateFixture f;
    UserData* user = nullptr;
    PlayerSkinController* c = nullptr;
    engine::Transform* tp = nullptr;
    engine::Transform* fp = nullptr;
    int saves = 0;
};

TEST(PlayerSkin, OwnedSkinsKeepTheRecordOrderAndDropUnknownKeys) {
    // The unknown key sits between two known ones, and "Default" comes last here though it is
    // first in SkinRefs. The expected result, Kebaya then Default, can therefore only come from
    // the record's order.
    SkinRig r([](UserData& u) { u.OwnedSkins = {"Skin_Kebaya", "Skin_Hilang", "Default"}; });
    r.f.h.Step(1);
    ASSERT_EQ(r.c->OwnedSkins.size(), 2u);
    EXPECT_EQ(r.c->OwnedSkins[0]->Key, "Skin_Kebaya");
    EXPECT_EQ(r.c->OwnedSkins[1]->Key, "Default");
    EXPECT_EQ(r.user->OwnedSkins.size(), 3u) << "the record is not rewritten";
}

TEST(PlayerSkin, WornSkinIsAppliedAFrameAfterStartAndSaved) {
    struct Case {
        const char* what;
        const char* saved;
        const char* designerDefault;
        const char* worn;
    } cases[] = {
        {"saved skin worn", "Skin_Batik", "Default", "Skin_Batik"},
        {"unknown saved key: the default, written back", "Skin_Hilang", "Default", "Default"},
        {"unknown saved key and no usable default: the first listed", "Skin_Hilang", "Skin_Tiada", "Default"},
    };
    for (const auto& c : cases) {
        // The lambda holds `c` by reference, which is fine because the rig calls it inside its
        // constructor and does not keep it.
        SkinRig r([&](UserData& u) { u.CurrentSkin = c.saved; }, c.designerDefault);
        r.f.h.Step(1);  // Start
        EXPECT_EQ(r.saves, 0) << c.what << ": nothing saved before the next frame";
        r.f.h.Step(2);
        ASSERT_NE(r.c->CurrentSkin, nullptr) << c.what;
        EXPECT_EQ(r.c->CurrentSkin->Key, c.worn) << c.what;
        EXPECT_EQ(r.user->CurrentSkin, c.worn) << c.what;
        // One save is expected in the first case too, where the saved key was already good:
        // putting the skin on at start writes the record once in each case.
        EXPECT_EQ(r.saves, 1) << c.what;
        EXPECT_EQ(r.Live(r.tp), 2) << c.what << ": body and arms for the third person";
        EXPECT_EQ(r.Live(r.fp), 1) << c.what << ": the arms for the first person";
        // The newest child is the last one, so the index counts from the end. rfind with position
        // 0 can only match at the very start, which makes this a prefix test: 0 means the name
        // begins with "Arms".
        EXPECT_EQ(r.fp->GetChild(r.fp->childCount() - 1)->gameObject().name.rfind("Arms", 0), 0u) << c.what;
    }
}

TEST(PlayerSkin, SetSkinReplacesTheBodiesRaisesTheEventAndSaves) {
    SkinRig r;
    // Lets the start-up skin and its save finish first, so they are not mistaken for the effects
    // of SetSkin below.
    r.f.h.Step(3);
    int changed = 0;
    // Adds 1 only when the event carries the chosen skin, so the count checks the argument along
    // with the call.
    r.c->OnSkinChanged.Add([&](const PlayerSkin& s) { changed += s.Key == "Skin_Pendekar"; });
    const PlayerSkin* p = r.c->Ref("Skin_Pendekar");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(r.c->Ref("Skin_Hilang"), nullptr);
    const int before = r.saves;
    // The event, the save and the record are checked right after this call with no frame between,
    // so SetSkin has to do all three before it returns. Only the bodies are given a frame.
    r.c->SetSkin(*p);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(r.saves, before + 1);
    EXPECT_EQ(r.user->CurrentSkin, "Skin_Pendekar");
    r.f.h.Step(1);
    EXPECT_EQ(r.Live(r.tp), 2) << "the old body is gone";
    EXPECT_EQ(r.Live(r.fp), 1);
    EXPECT_FALSE(r.c->IsFatSkin());
}

// Content places the scene NPCs' look under its own kind name; code that looks for the
// random look (the walkers) finds it as the core library's look.
TEST(NPCSkin, IsAKindOfItsOwnThatCodeFindsAsTheRandomLook) {
    Harness h;
    const auto* kind = engine::content::ComponentRegistry::Instance().Find("NPCSkin");
    ASSERT_NE(kind, nullptr);
    auto* npc = engine::NewGameObject("Warga");
    auto* body = engine::NewGameObject("Body", &npc->transform());
    h.runtime().BeginBatch();
    engine::Component& added = kind->add(*body);
    // The registry returns a plain Component&, so the flag is reached through a cast to
    // NPCSkinController. It is cleared before the batch ends; the test is about the component's
    // kind and needs no look put on the body.
    static_cast<NPCSkinController&>(added).InitializeOnAwake = false;
    h.runtime().EndBatch();
    EXPECT_NE(dynamic_cast<NPCSkin*>(&added), nullptr);
    // The search starts at the parent and goes down to Body, asking for the core library's type,
    // and must land on the very component the registry added.
    EXPECT_EQ(npc->GetComponentInChildren<NPCSkinController>(), &added);
    EXPECT_EQ(engine::content::ComponentRegistry::Instance().TypeOf(added)->name, "NPCSkin");
}

}  // namespace
}  // namespace griya::test
