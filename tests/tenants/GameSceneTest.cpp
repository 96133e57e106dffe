// The counter as placed in the gameplay scene: tenants come, queue and are accepted from the
// counter menu into a room of the site.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/ui/Button.h"
#include "site/kost/KamarKost.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketMenu.h"
#include "tenants/npc/Tenant.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

const std::string kPanel = "Canvas/LoketMenu/Panel/";

TEST(TenantsInTheGame, TenantQueuesAndIsAcceptedFromTheCounterMenu) {
    GameScene g;
    g.f.h.Step(1);
    ASSERT_TRUE(engine::NavWorld::Current().HasNavMesh()) << "the tenants' walkway is baked";
    auto& rt = engine::Runtime::Current();
    Loket* loket = rt.FindObjectOfType<Loket>();
    ASSERT_NE(loket, nullptr);
    ASSERT_FALSE(loket->listKavling.empty()) << "the counter rents out the site's plots";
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
    EXPECT_EQ(engine::ui::TextAtPath(kPanel + "textNamaTenant").rfind(t->tenantData.Name, 0), 0u);
    EXPECT_EQ(engine::ui::TextAtPath(kPanel + "textWaktuSewa"), t->startRentTimeText);
    EXPECT_EQ(menu->BoundButtonCount(), 4u);
    ASSERT_TRUE(engine::ui::ClickPath(kPanel + "Terima"));
    g.f.h.Step(1);
    int rented = 0;
    for (auto* k : rt.FindObjectsOfType<KamarKost>()) rented += k->Occupied ? 1 : 0;
    EXPECT_EQ(rented, 1);
    EXPECT_TRUE(t->CurrentState() == &t->stateIdleDiRuanganKosan);
    ASSERT_TRUE(engine::ui::ClickPath(kPanel + "Close"));
    EXPECT_FALSE(menu->Active);
    EXPECT_EQ(menu->BoundButtonCount(), 0u);
    loket->Interact();
    EXPECT_EQ(menu->BoundButtonCount(), 4u) << "one binding per button after reopening";
    menu->Close();
}

}  // namespace
}  // namespace griya::test
