/*
 * Clears children of a transform by index range and checks which of them survive. Each case builds
 * a parent whose children are named by position, calls one of the three overloads, and sees that
 * the child count has not changed yet. Only after one frame step are the surviving names read
 * back, in child order.
 */
#include "core/core/SolvaneTransformExtension.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

namespace {

class ClearChildTest : public ::testing::Test {
protected:
    // The names c0, c1 and so on carry the index, so the joined text from Names shows exactly
    // which positions were left.
    engine::Transform& Parent(int children) {
        auto* p = engine::NewGameObject("P");
        for (int i = 0; i < children; ++i) engine::NewGameObject("c" + std::to_string(i), &p->transform());
        return p->transform();
    }
    static std::string Names(const engine::Transform& t) {
        std::string s;
        for (auto* c : t.children()) s += c->gameObject().name;
        return s;
    }
    griya::test::Harness h;
};

TEST_F(ClearChildTest, RangesTable) {
    struct Case {
        int children, start, end;  // end -1: the one- or two-argument form
        const char* left;
    };
    const Case cases[] = {
        {4, -1, -1, ""},        // all
        {4, 2, -1, "c0c1"},     // from 2 to the last
        {2, 2, -1, "c0c1"},     // from 2 with two children: nothing
        {1, 2, -1, "c0"},
        {5, 1, 3, "c0c3c4"},    // 1 <= i < 3
        {3, 1, 9, "c0"},        // an end past the children is held to them
        {3, 2, 1, "c0c1c2"},    // an empty range
    };
    for (const auto& c : cases) {
        auto& p = Parent(c.children);
        // A negative start or end only picks the overload and is never passed on as an index.
        if (c.start < 0) SolvaneTransformExtension::ClearChild(p);
        else if (c.end < 0) SolvaneTransformExtension::ClearChild(p, c.start);
        else SolvaneTransformExtension::ClearChild(p, c.start, c.end);
        EXPECT_EQ(p.childCount(), c.children) << "destruction waits for the end of the frame";
        h.Step();
        EXPECT_EQ(Names(p), c.left) << c.children << " " << c.start << " " << c.end;
    }
}

TEST_F(ClearChildTest, ChildrenStillCountAndAreFoundUntilTheFrameEnds) {
    auto& p = Parent(2);
    SolvaneTransformExtension::ClearChild(p);
    engine::NewGameObject("fresh", &p);
    // Two children awaiting destruction plus the new one make 3.
    EXPECT_EQ(p.childCount(), 3);
    EXPECT_NE(p.Find("c1"), nullptr);
    h.Step();
    EXPECT_EQ(Names(p), "fresh");
}

}  // namespace
