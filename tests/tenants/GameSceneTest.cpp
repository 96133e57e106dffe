// The counter as placed in the gameplay scene: tenants come, queue and are accepted from the
// counter menu into a room of the site.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/ui/Button.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KostRating.h"
#include "state/currency/Money.h"
#include "state/interaction/InteractionManager.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/npc/Tenant.h"
#include "tenants/npc/TenantSpecial.h"
#include "tenants/spawn/SpawnerTenantManager.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"
#include "world/player/FirstPersonController.h"
#include "world/player/PlayerController.h"

namespace griya::test {
namespace {

// Plays the counter's part of the gameplay scene from outside, through the same menu paths,
// buttons and interaction manager a player would use. Each test loads its own GameScene, steps it
// once and then looks objects up in the runtime. The first follows one tenant from the queue
// through renting and paying to its removal, the second reaches the menu by standing at the
// counter, and the third calls the five-star spawner directly at two ratings. Waits are in game
// time, since walking and naming take several frames.
const std::string kPanel = "Canvas/LoketMenu/Panel/";

TEST(TenantsInTheGame, TenantQueuesAndIsAcceptedFromTheCounterMenu) {
    GameScene g;
    g.f.h.Step(1);
    ASSERT_TRUE(engine::NavWorld::Current().HasNavMesh()) << "the tenants' walkway is baked";
    auto& rt = engine::Runtime::Current();
    Loket* loket = rt.FindObjectOfType<Loket>();
    ASSERT_NE(loket, nullptr);
    ASSERT_FALSE(loket->listKavling.empty()) << "the counter rents out the site's plots";
    // Polls in 0.05 s steps for up to 120 game seconds until a tenant is being served. The lambda
    // behind << is evaluated only on failure, and lists each tenant's state, mesh contact and
    // position to show where it got stuck.
    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return loket->tenant; }, 120.0f, 0.05f)) << [&] {
        std::string d = "navmesh " + std::to_string(engine::NavWorld::Current().HasNavMesh());
        for (auto* x : rt.FindObjectsOfType<Tenant>())
            d += " | " + x->nameState + " on " + std::to_string(x->agent && x->agent->isOnNavMesh()) + " at " +
                 std::to_string(x->transform().position().x) + "," + std::to_string(x->transform().position().z);
        return d;
    }();
    Tenant* t = loket->tenant.get();
    EXPECT_FALSE(t->tenantData.Name.empty());

    loket->Interact();
    auto* menu = rt.FindObjectOfType<LoketMenu>();
    ASSERT_TRUE(menu && menu->Active);
    EXPECT_TRUE(engine::ui::IsShownPath(kPanel + "Terima"));
    // rfind with start 0 can match only at the beginning, so the label must start with the name
    // but may go on after it.
    EXPECT_EQ(engine::ui::TextAtPath(kPanel + "textNamaTenant").rfind(t->tenantData.Name, 0), 0u);
    EXPECT_EQ(engine::ui::TextAtPath(kPanel + "textWaktuSewa"), t->startRentTimeText);
    // The count is taken three times: five while open, none after closing, five again on
    // reopening. Bindings left over from the first opening would raise the last figure.
    EXPECT_EQ(menu->BoundButtonCount(), 5u);
    ASSERT_TRUE(engine::ui::ClickPath(kPanel + "Terima"));
    g.f.h.Step(1);
    KamarKost* room = nullptr;
    int rented = 0;
    for (auto* k : rt.FindObjectsOfType<KamarKost>())
        if (k->Occupied) {
            ++rented;
            room = k;
        }
    // Exactly one occupied room also means that the room kept by the loop is the one just let.
    ASSERT_EQ(rented, 1);
    EXPECT_TRUE(t->CurrentState() == &t->stateIdleDiRuanganKosan);
    ASSERT_TRUE(room->Rent && room->Rent->Tenants.size() >= 1u);
    EXPECT_EQ(room->Rent->Tenants[0].Name, t->tenantData.Name);
    ASSERT_TRUE(engine::ui::ClickPath(kPanel + "Close"));
    EXPECT_FALSE(menu->Active);
    EXPECT_EQ(menu->BoundButtonCount(), 0u);
    loket->Interact();
    EXPECT_EQ(menu->BoundButtonCount(), 5u) << "one binding per button after reopening";
    menu->Close();

    // The tenant lives in the room until the stay is over, then the room pays and he leaves.
    engine::Ref<Tenant> resident(t);
    g.f.h.RunSeconds(1.0f, 0.05f);  // the shortest stay is two game hours, 5 s here
    // The Ref turns false once the tenant is gone, which the last wait of this test relies on, so
    // it is tested before rentRoom is read.
    EXPECT_TRUE(resident && resident->rentRoom) << "still living there";
    const int64_t before = Money::Main().Balance();
    ASSERT_TRUE(room->Rent);
    // Copied while the rent is still running, so that the balance check need not read room->Rent
    // after the stay has ended.
    const int price = room->Rent->RentPrice;
    // A huge time step ends the stay in one call. The balance must still grow by a single price,
    // however far the step overshoots.
    room->CountRent(1e9f);
    EXPECT_EQ(Money::Main().Balance(), before + price);
    EXPECT_TRUE(resident->CurrentState() == &resident->stateKeluarSelesaiSewaKos);
    ASSERT_TRUE(g.f.h.RunUntilGameTime([&] { return !resident; }, 21.0f, 0.05f)) << "gone after leaving";
}

TEST(TenantsInTheGame, WalkingUpToTheCounterOffersItAndOpensItsMenu) {
    GameScene g(false);  // no language choice standing over the probe
    g.f.h.Step(1);
    auto& rt = engine::Runtime::Current();
    Loket* loket = rt.FindObjectOfType<Loket>();
    auto* player = PlayerController::Main();
    ASSERT_TRUE(loket && player);
    // In front of the counter's window, where a tenant would stand, looking at it.
    const engine::Vec3 at = loket->transform().TransformPoint(engine::Vec3(0, 0, 0.2f));
    // Both points are given in the counter's own space, so the pose holds wherever the scene
    // places it. The player stands at 0.2 and looks along local Z at 1.6, which is 1.4 local units
    // ahead.
    const engine::Vec3 window = loket->transform().TransformPoint(engine::Vec3(0, 0, 1.6f));
    player->Snap(at, engine::math::LookRotation(window - at));
    player->FPController->NormalizeRotation(15.0f);
    // The manager finds its target while frames run, so time has to pass between the snap and the
    // read of lastInteractObject.
    g.f.h.RunSeconds(1.2f);
    auto* im = Wiskara::Interaction::InteractionManager::Main();
    ASSERT_NE(im, nullptr);
    // The manager keeps an interface pointer; the cast brings the counter to that same base type
    // before the two are compared.
    EXPECT_EQ(im->lastInteractObject, static_cast<Wiskara::Interaction::IInteractable*>(loket));
    // Goes through the manager and not through loket->Interact() as the test above does, so the
    // link from the found object to the menu is covered too.
    im->OnInteract();
    g.f.h.RunSeconds(0.2f);
    auto* menu = rt.FindObjectOfType<LoketMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Active) << "the interact button opens the counter menu";
    menu->Close();
}

// The gameplay scene's second spawner brings five-star tenants: each has a name of its own
// from its look, stays its special stay and is marked special in its rent.
TEST(TenantsInTheGame, TheSpecialSpawnerBringsNamedFiveStarTenants) {
    GameScene g;
    g.f.h.Step(1);
    auto& rt = engine::Runtime::Current();
    SpawnerTenantManager* special = nullptr;
    for (auto* s : rt.FindObjectsOfType<SpawnerTenantManager>())
        if (s->isOnlySpawnAtRating5) special = s;
    ASSERT_NE(special, nullptr) << "a spawner kept for a five-star kost";
    // The scene may hold special tenants already, so both checks are made against this count and
    // not against zero.
    const size_t before = rt.FindObjectsOfType<TenantSpecial>().size();
    // The rating is a static that the spawner consults, so writing it is enough to try both sides
    // of the limit: 4 must be refused and 5 let through.
    KostRating::Rating = 4;
    special->SpawnTenant();
    g.f.h.Step(1);
    EXPECT_EQ(rt.FindObjectsOfType<TenantSpecial>().size(), before) << "none below five stars";
    KostRating::Rating = 5;
    special->SpawnTenant();
    // The name and the special mark are not expected at once after the spawn, so the checks wait a
    // little over a second.
    g.f.h.RunSeconds(1.2f);
    const auto made = rt.FindObjectsOfType<TenantSpecial>();
    ASSERT_GT(made.size(), before);
    // TenantSpecial and Tenant sit on the same object, which is how the test gets from the one to
    // the other.
    Tenant* t = made.back()->GetComponent<Tenant>();
    ASSERT_NE(t, nullptr);
    const std::vector<std::string> names = {"Pak Haji Darto", "Dokter Ratna", "Mas Bima Sakti", "Bu Profesor Wulan"};
    EXPECT_NE(std::find(names.begin(), names.end(), t->tenantData.Name), names.end()) << t->tenantData.Name;
    EXPECT_TRUE(t->rentData->IsTenantSpecial);
}

}  // namespace
}  // namespace griya::test
