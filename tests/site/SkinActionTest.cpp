// Swapping the gate's, a toilet's and the counter's skin as actions, without their menus: the
// storage slot must hold the named skin of the right kind; a swap takes it, gives the worn one
// back and stores storage and site together.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "site/actions/SiteActions.h"
#include "site/gate/GerbangSkinController.h"
#include "site/upkeep/ExternalToilet.h"
#include "state/actions/Actions.h"
#include "tenants/counter/CounterActions.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketSkinController.h"
#include "tests/site/OutdoorFixture.h"

namespace griya::test {
namespace {

// Refusals run first and leave the storage untouched, so the swaps afterwards still find all three
// skins. The commands are given as text, a name followed by its arguments, just as an encoded
// action is run.
TEST(SkinActions, ASwapNeedsTheNamedSkinOfItsKindInTheSlot) {
    OutdoorScene s;
    s.Give("Skin_Toilet_Umum");
    s.Give("Skin_Gerbang_Besi");
    s.Give("Skin_Loket_Kayu");
    auto& gate = s.At<GerbangSkinController>("Upkeep/Gerbang");
    ExternalToilet& toilet = s.At<ExternalToilet>("Upkeep/Toilet_A");
    Loket* counter = engine::Runtime::Current().FindObjectsOfType<Loket>().at(0);
    auto* counterSkins = counter->gameObject().GetComponent<LoketSkinController>();
    ASSERT_NE(counterSkins, nullptr);
    // The indexes come from the scene's own lookup, so the commands keep pointing at the right
    // object if the scene's order changes.
    const std::string g = std::to_string(griya::site::IndexInScene(gate));
    const std::string t = std::to_string(griya::site::IndexInScene(toilet));
    const std::string c = std::to_string(griya::tenants::CounterIndex(*counter));
    // Looks the position up at the moment of the call, which matters once swaps begin to move
    // items.
    auto slot = [&](const std::string& key) { return std::to_string(s.SlotOf(key)); };

    struct Refused {
        const char* what;
        std::string text;
        std::string says;
    };
    // These texts are built once, with the slot numbers of that moment. That works only because no
    // refused command changes the storage. The kind is checked even when the slot really holds the
    // named item, and a slot past the end gets the same answer as one holding something else.
    const Refused refused[] = {
        {"a toilet skin on the gate",
         "ChangeGateSkin {\"Gate\":" + g + ",\"Slot\":" + slot("Skin_Toilet_Umum") + ",\"Key\":\"Skin_Toilet_Umum\"}",
         "ChangeGateSkin: \"Skin_Toilet_Umum\" is not a gate skin"},
        {"a slot that holds another item",
         "ChangeGateSkin {\"Gate\":" + g + ",\"Slot\":" + slot("Skin_Loket_Kayu") + ",\"Key\":\"Skin_Gerbang_Besi\"}",
         "ChangeGateSkin: storage slot " + slot("Skin_Loket_Kayu") + " holds no \"Skin_Gerbang_Besi\""},
        {"no such gate", "ChangeGateSkin {\"Gate\":7,\"Slot\":0,\"Key\":\"Skin_Gerbang_Besi\"}",
         "ChangeGateSkin: no gate 7"},
        {"no such toilet", "ChangeToiletSkin {\"Toilet\":9,\"Slot\":0,\"Key\":\"Skin_Toilet_Umum\"}",
         "ChangeToiletSkin: no toilet 9"},
        {"a gate skin on the counter",
         "ChangeCounterSkin {\"Counter\":" + c + ",\"Slot\":" + slot("Skin_Gerbang_Besi") +
             ",\"Key\":\"Skin_Gerbang_Besi\"}",
         "ChangeCounterSkin: \"Skin_Gerbang_Besi\" is not a counter skin"},
        {"no such counter", "ChangeCounterSkin {\"Counter\":4,\"Slot\":0,\"Key\":\"Skin_Loket_Kayu\"}",
         "ChangeCounterSkin: counter 4 has no skin"},
        {"a slot past the end", "ChangeToiletSkin {\"Toilet\":" + t + ",\"Slot\":400,\"Key\":\"Skin_Toilet_Umum\"}",
         "ChangeToiletSkin: storage slot 400 holds no \"Skin_Toilet_Umum\""},
    };
    for (const auto& r : refused) {
        const size_t before = s.g.f.store->Transactions().size();
        const engine::Status st = griya::state::RunEncoded(r.text);
        EXPECT_EQ(st.message(), r.says) << r.what;
        EXPECT_EQ(s.g.f.store->Transactions().size(), before) << r.what;
        // One of each was given, so a sum of 3 shows that the refusal took nothing and gave
        // nothing.
        EXPECT_EQ(s.Count("Skin_Toilet_Umum") + s.Count("Skin_Gerbang_Besi") + s.Count("Skin_Loket_Kayu"), 3) << r.what;
    }

    struct Swap {
        const char* what;
        // A function rather than a finished string: each swap changes the storage, so the slot
        // number must be worked out just before its own command runs.
        std::function<std::string()> text;
        // Both are copied while the table is built, before the first swap, so worn keeps the old
        // skin's key. The current one is read through wearing.
        std::string picked, worn;
        std::function<std::string()> wearing;
    };
    const Swap swaps[] = {
        {"the gate",
         [&] {
             return "ChangeGateSkin {\"Gate\":" + g + ",\"Slot\":" + slot("Skin_Gerbang_Besi") +
                    ",\"Key\":\"Skin_Gerbang_Besi\"}";
         },
         "Skin_Gerbang_Besi", gate.Skin->Key, [&] { return gate.Skin->Key; }},
        {"a toilet",
         [&] {
             return "ChangeToiletSkin {\"Toilet\":" + t + ",\"Slot\":" + slot("Skin_Toilet_Umum") +
                    ",\"Key\":\"Skin_Toilet_Umum\"}";
         },
         "Skin_Toilet_Umum", toilet.Skin->Key, [&] { return toilet.Skin->Key; }},
        {"the counter",
         [&] {
             return "ChangeCounterSkin {\"Counter\":" + c + ",\"Slot\":" + slot("Skin_Loket_Kayu") +
                    ",\"Key\":\"Skin_Loket_Kayu\"}";
         },
         "Skin_Loket_Kayu", counterSkins->Skin->Key, [&] { return counterSkins->Skin->Key; }},
    };
    for (const auto& w : swaps) {
        int reported = 0;
        // The listener refers to a counter that lives for one pass of the loop, so it is removed
        // right after the action and before that counter goes away.
        const engine::ListenerId listener =
            griya::state::OnActionExecuted.Add([&](const griya::state::PlayerAction&) { ++reported; });
        // The old size is also the index of the transaction that the swap will add.
        const size_t before = s.g.f.store->Transactions().size();
        const int wornBefore = s.Count(w.worn);
        const engine::Status st = griya::state::RunEncoded(w.text());
        griya::state::OnActionExecuted.Remove(listener);
        EXPECT_TRUE(st.ok()) << w.what << ": " << st.message();
        EXPECT_EQ(w.wearing(), w.picked) << w.what;
        EXPECT_EQ(s.Count(w.picked), 0) << w.what;
        // Compared with the earlier count rather than with 1, since the storage may already hold a
        // piece of the worn skin.
        EXPECT_EQ(s.Count(w.worn), wornBefore + 1) << w.what << ": the worn skin comes back";
        ASSERT_EQ(s.g.f.store->Transactions().size(), before + 1) << w.what << ": one transaction";
        // Works on a copy, sorted so that the order in which the two records were written does not
        // matter. The size was asserted just above, which makes this index valid.
        auto keys = s.g.f.store->Transactions()[before];
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"Inventory", "Kavling"})) << w.what;
        EXPECT_EQ(reported, 1) << w.what;
    }
}

}  // namespace
}  // namespace griya::test
