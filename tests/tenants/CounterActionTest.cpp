// Renting out from the counter as an action, without its menu: refused while no tenant waits
// at the counter, else the waiting tenant gets the room the counter shows, once.
#include <gtest/gtest.h>

#include <string>

#include "state/actions/Actions.h"
#include "tenants/counter/CounterActions.h"
#include "tests/tenants/TenantFixture.h"

using namespace griya::test;
using engine::Ref;

namespace {

// The same command is sent before the tenant stands at the counter, while it stands there and
// after it was placed; only the middle one may rent.
TEST(RentOut, TheWaitingTenantGetsTheShownRoomOnce) {
    Harness h;
    TenantFixture f(h);
    int reported = 0;
    // Counts executed actions; refused ones must leave it unchanged.
    griya::state::OnActionExecuted.Add([&](const griya::state::PlayerAction&) { ++reported; });
    const std::string counter = std::to_string(griya::tenants::CounterIndex(*f.loket));
    struct Case {
        const char* what;
        std::string text;
        std::string says;
    };
    // The tenant has just arrived and no frame has run yet, so it is on its way and the counter is
    // still empty.
    Ref<Tenant> t = f.Arrive();
    const Case early[] = {
        {"no tenant at the counter yet", "RentOut {\"Counter\":" + counter + "}",
         "RentOut: no tenant waits at counter " + counter},
        {"no such counter", "RentOut {\"Counter\":5}", "RentOut: no counter 5"},
    };
    for (const auto& c : early) EXPECT_EQ(griya::state::RunEncoded(c.text).message(), c.says) << c.what;
    EXPECT_EQ(f.rooms[0]->rentsStarted, 0);
    EXPECT_EQ(reported, 0);

    // Waits until the counter has this very tenant as its current one, which is what the action
    // requires.
    ASSERT_TRUE(f.RunUntil([&] { return f.loket->tenant.get() == t.get(); }, 30.0f));
    const engine::Status st = griya::state::RunEncoded("RentOut {\"Counter\":" + counter + "}");
    EXPECT_TRUE(st.ok()) << st.message();
    EXPECT_EQ(f.rooms[0]->rentsStarted, 1);
    EXPECT_EQ(t->rentRoom.get(), f.rooms[0]);
    EXPECT_EQ(reported, 1);
    // The first rental cleared the counter, so the identical text now meets the refusal from the
    // start of the test.
    EXPECT_EQ(griya::state::RunEncoded("RentOut {\"Counter\":" + counter + "}").message(),
              "RentOut: no tenant waits at counter " + counter)
        << "the tenant is placed once";
    EXPECT_EQ(f.rooms[0]->rentsStarted, 1);
}

}  // namespace
