// Casts of components by type, answered from a kept table: every answer must be what
// dynamic_cast gives, for each most-derived type, whichever type asked first.
#include <gtest/gtest.h>

#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Named {
    virtual ~Named() = default;
    const char* label = "named";
};
// Interfaces first, so the component part does not start the object and each cast moves
// the pointer by its own offset.
struct Button : Named, Clickable, Behaviour {};
struct Toggle : Clickable, Behaviour {};
struct Plain : Behaviour {};
struct FancyButton : Button {};

template <class T>
void ExpectSameAsDynamicCast(Component* c) {
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c));
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << "asked again, from the table";
}

}  // namespace

TEST(ComponentCast, EveryTypeGetsItsOwnAnswerFromTheTable) {
    griya::test::Harness h;
    GameObject* o = NewGameObject("Widgets");
    Component* all[] = {&o->AddComponent<Button>(), &o->AddComponent<Toggle>(), &o->AddComponent<Plain>(),
                        &o->AddComponent<FancyButton>(), &o->transform()};
    // Every order of asking: a type's answer never leaks into another's.
    for (int round = 0; round < 2; ++round)
        for (Component* c : all) {
            ExpectSameAsDynamicCast<Clickable>(c);
            ExpectSameAsDynamicCast<Named>(c);
            ExpectSameAsDynamicCast<Button>(c);
            ExpectSameAsDynamicCast<Behaviour>(c);
            ExpectSameAsDynamicCast<Transform>(c);
        }
    ASSERT_NE(ComponentCast<Clickable>(all[0]), nullptr);
    EXPECT_NE(static_cast<void*>(ComponentCast<Clickable>(all[0])), static_cast<void*>(all[0]))
        << "the fixture must move the pointer, or offsets are not tested";
    ComponentCast<Clickable>(all[3])->clicks = 3;
    EXPECT_EQ(o->GetComponents<Clickable>().size(), 3u);
    EXPECT_EQ(o->GetComponent<FancyButton>()->clicks, 3);
    EXPECT_STREQ(o->GetComponent<Named>()->label, "named");
    EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(nullptr)), nullptr);
    const Component* constant = all[1];
    EXPECT_EQ(ComponentCast<Clickable>(constant), dynamic_cast<const Clickable*>(constant));
}
