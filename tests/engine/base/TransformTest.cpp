// Transform: poses through the hierarchy, re-parenting, sibling order, paths, Euler angles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/base/Frame.h"
#include "engine/base/Math.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Compares each component with an absolute tolerance, so eps must suit the size of the values.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Same rotation (q and -q are one rotation).
void ExpectSameRotation(Quat a, Quat b, float eps = 1e-4f) {
    // The dot product is the cosine of half the angle between the rotations, and abs makes q and
    // -q equal. It is flat near 1: the default tolerance still lets about 1.6 degrees through.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, eps);
}

}  // namespace

TEST(Transform, WorldPoseThroughARotatedScaledParent) {
    griya::test::Harness h;
    GameObject* parent = NewGameObject("Parent");
    Transform& p = parent->transform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(math::Euler(0, 90, 0));  // +Z turns to +X
    p.SetLocalScale({2, 2, 2});
    Transform& c = NewGameObject("Child", &p)->transform();
    c.SetLocalPosition({0, 1, 1});
    c.SetLocalRotation(math::Euler(0, 90, 0));

    // The child's (0, 1, 1) is scaled to (0, 2, 2), turned to (2, 2, 0) and moved by 10 along X,
    // in that order.
    ExpectNear(c.position(), {12, 2, 0});
    ExpectSameRotation(c.rotation(), math::Euler(0, 180, 0));
    ExpectNear(c.forward(), {0, 0, -1});
    ExpectNear(c.lossyScale(), {2, 2, 2});
    ExpectNear(p.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(p.InverseTransformPoint({12, 2, 0}), {0, 1, 1});

    c.SetPosition({10, 0, -4});  // world -> local through the parent (its +X points to world -Z)
    // From the parent the point lies at (0, 0, -4), which is 4 along the parent's +X; divided by
    // the scale of 2 that gives 2.
    ExpectNear(c.localPosition(), {2, 0, 0});
    c.SetRotation(Quat(math::Identity()));
    // The local turn has to cancel the parent's 90 degrees.
    ExpectSameRotation(c.localRotation(), math::Euler(0, -90, 0));
}

TEST(Transform, SetParentKeepsWorldOrLocalPose) {
    griya::test::Harness h;
    Transform& p = NewGameObject("P")->transform();
    p.SetLocalPosition({5, 0, 0});
    p.SetLocalRotation(math::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});

    Transform& a = NewGameObject("A")->transform();
    a.SetLocalPosition({1, 2, 3});
    a.SetParent(&p, true);
    ExpectNear(a.position(), {1, 2, 3});
    ExpectSameRotation(a.rotation(), math::Identity());
    // To stay at world scale 1 under a parent of scale 2, the local scale must have become 0.5.
    ExpectNear(a.lossyScale(), {1, 1, 1});

    Transform& b = NewGameObject("B")->transform();
    b.SetLocalPosition({1, 2, 3});
    b.SetParent(&p, false);
    ExpectNear(b.localPosition(), {1, 2, 3});
    // The same numbers now mean another place: scaled to (2, 4, 6), turned to (6, 4, -2) and moved
    // to (11, 4, -2).
    ExpectNear(b.position(), p.TransformPoint({1, 2, 3}));

    a.SetParent(nullptr, true);
    ExpectNear(a.position(), {1, 2, 3});
    EXPECT_EQ(a.parent(), nullptr);
    // Only b is left, so detaching a has also removed it from the parent's list.
    EXPECT_EQ(p.childCount(), 1);

    b.SetParent(&b, true);  // a loop is refused
    // p is already the parent of b, so this would close a ring and any walk up to the root would
    // never end. Both refused calls leave the parents as they were.
    p.SetParent(&b, true);
    EXPECT_EQ(b.parent(), &p);
    EXPECT_EQ(p.parent(), nullptr);
}

TEST(Transform, SiblingIndexAndFindByPath) {
    griya::test::Harness h;
    Transform& root = NewGameObject("Canvas")->transform();
    Transform& panel = NewGameObject("Panel", &root)->transform();
    Transform& a = NewGameObject("A", &panel)->transform();
    Transform& b = NewGameObject("B", &panel)->transform();
    Transform& c = NewGameObject("C", &panel)->transform();
    NewGameObject("Title", &a);

    EXPECT_EQ(b.GetSiblingIndex(), 1);
    // The order goes from A, B, C to C, A, B here, then to C, B, A, and back to C, A, B when b is
    // sent past the end.
    c.SetAsFirstSibling();
    EXPECT_EQ(panel.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(panel.GetChild(2), &a);
    b.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(panel.GetChild(2), &b);
    EXPECT_EQ(panel.GetChild(3), nullptr);

    struct Case {
        const char* path;
        const char* found;  // null: nothing
    } cases[] = {{"Panel/A/Title", "Title"}, {"Panel", "Panel"}, {"Panel/B", "B"},
                 {"Panel/Nope", nullptr},    {"A", nullptr},     {"Panel//C", "C"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        Transform* t = root.Find(k.path);
        if (!k.found) EXPECT_EQ(t, nullptr);
        else {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->gameObject().name, k.found);
        }
    }
    // Path starts with the root's own name, which Find leaves out, so the one cannot be passed
    // straight to the other.
    EXPECT_EQ(root.Find("Panel/A/Title")->Path(), "Canvas/Panel/A/Title");
}

TEST(Transform, DeactivatingAParentThroughSetParent) {
    griya::test::Harness h;
    GameObject* off = NewGameObject("Off");
    off->SetActive(false);
    GameObject* child = NewGameObject("Child");
    child->transform().SetParent(&off->transform());
    // The child's own flag stays on; only the combined state follows the parent, which is why it
    // comes back without a call on the child.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST(Transform, EulerAnglesFollowTheEngineConvention) {
    // Y up, Z forward, X right; Euler angles apply Z, then X, then Y.
    ExpectNear(math::Euler(0, 90, 0) * math::Forward(), {1, 0, 0});
    ExpectNear(math::Euler(90, 0, 0) * math::Forward(), {0, -1, 0});
    ExpectNear(math::Euler(0, 0, 90) * math::Right(), {0, 1, 0});
    // A product of quaternions applies its rightmost factor first, so Z stands last and Y first.
    Quat composed = math::AngleAxis(30, math::Up()) * math::AngleAxis(20, math::Right()) *
                    math::AngleAxis(10, math::Forward());
    ExpectSameRotation(math::Euler(20, 30, 10), composed);

    // The pitches of 90 and 270 are gimbal lock, where yaw and roll turn about the same axis and
    // many triples give one rotation. So the loop compares rotations and not angles.
    const Vec3 angles[] = {{0, 0, 0},     {10, 20, 30},   {350, 45, 5},  {80, 200, 300}, {89.5f, 10, 20},
                           {270, 30, 0},  {90, 45, 0},    {0, 180, 180}, {45, 315, 90},  {300, 120, 240}};
    for (Vec3 e : angles) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quat q = math::Euler(e);
        Vec3 back = math::EulerAngles(q);
        ExpectSameRotation(math::Euler(back), q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // 360 itself is excluded: a full turn has to come back as 0.
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Away from gimbal lock the angles themselves come back (wrapped to 0..360).
    ExpectNear(math::EulerAngles(math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
    ExpectNear(math::EulerAngles(math::Euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
}

TEST(Transform, LookAtAndRotate) {
    griya::test::Harness h;
    Transform& t = NewGameObject("T")->transform();
    t.SetPosition({1, 0, 1});
    t.LookAt(Vec3(1, 0, 5));
    ExpectNear(t.forward(), {0, 0, 1});
    t.LookAt(Vec3(5, 0, 1));
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.up(), {0, 1, 0});
    t.SetRotation(math::Identity());
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    t.Rotate({90, 0, 0});  // local pitch about the turned X axis
    // A pitch about the world X axis would leave a forward of +X where it is, so this tells local
    // from world turning.
    ExpectNear(t.forward(), {0, -1, 0});
}

TEST(Transform, GameObjectFindByNameOrPathSkipsInactiveAndDying) {
    griya::test::Harness h;
    GameObject* canvas = NewGameObject("Canvas");
    GameObject* panel = NewGameObject("Panel", &canvas->transform());
    GameObject* other = NewGameObject("Other");
    NewGameObject("Panel", &other->transform());
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), panel);
    EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
    // A leading slash ties the first name to a root, and both panels are children.
    EXPECT_EQ(GameObject::Find("/Panel"), nullptr) << "no root named Panel";
    EXPECT_EQ(GameObject::Find("Canvas/Nope"), nullptr);
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), nullptr);
    // With the first panel inactive the search goes on to the second one of the same name instead
    // of giving up.
    EXPECT_EQ(GameObject::Find("Panel")->transform().parent(), &other->transform());
    // No frame is stepped, so the object still exists here; the request alone hides it, and its
    // child with it.
    Destroy(other);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr) << "asked to go: no longer found by name";
}

namespace {
// Destroys an object at once and then tries to hang things under its stale transform.
class StaleParentUser : public Behaviour {
public:
    GameObject* doomed = nullptr;
    GameObject* kid = nullptr;
    GameObject* made = nullptr;
    // Acts in one frame only: doomed is cleared after use, so later updates return at once and log
    // nothing more. The stale pointer is taken while the object lives and afterwards only handed
    // over, never read here.
    void Update() override {
        if (!doomed) return;
        Transform* stale = &doomed->transform();
        Runtime::Current().DestroyImmediate(doomed);
        doomed = nullptr;
        kid->transform().SetParent(stale);
        made = NewGameObject("Made", stale);
    }
};
}  // namespace

TEST(Transform, ADestroyedParentIsRefused) {
    griya::test::Harness h;
    auto& user = NewGameObject("User")->AddComponent<StaleParentUser>();
    user.doomed = NewGameObject("Doomed");
    user.kid = NewGameObject("Kid");
    h.Step();
    EXPECT_EQ(user.kid->transform().parent(), nullptr);
    ASSERT_NE(user.made, nullptr);
    EXPECT_EQ(user.made->transform().parent(), nullptr) << "made at the root instead";
    // One entry for the refused SetParent and one for the object made at the root.
    EXPECT_EQ(h.LogCount("has been destroyed"), 2u);
}

namespace {
// The world pose from the chain of local values, read afresh (nothing kept).
Mat4 ChainMatrix(const Transform& t) {
    // Applied from the right: scale, then rotation, then translation. The parent's matrix goes on
    // the left for the same reason, since it acts on the child's result.
    Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1.0f), t.localScale());
    return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}
Quat ChainRotation(const Transform& t) {
    // Scale plays no part here, and normalizing at each level keeps rounding from building up
    // along the chain.
    return t.parent() ? glm::normalize(ChainRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
}  // namespace

// World values and pose stamps are kept between reads; every change anywhere above a
// transform must reach it, also after a read refreshed only part of the chain.
TEST(Transform, KeptWorldPosesFollowEveryChangeAbove) {
    // The chain is G, P, C, and the checks look only at C. The local offsets on P and C make sure
    // that turning or scaling something above really moves C.
    griya::test::Harness h;
    Transform& g = NewGameObject("G")->transform();
    Transform& p = NewGameObject("P", &g)->transform();
    Transform& c = NewGameObject("C", &p)->transform();
    Transform& other = NewGameObject("Other")->transform();
    c.SetLocalPosition({0, 0, 1});
    p.SetLocalPosition({1, 0, 0});

    uint64_t seen = c.WorldPoseStamp();
    // Each change, then whether C's world pose moved (its stamp must say so exactly then).
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"grandparent moved", [&] { g.SetLocalPosition({0, 5, 0}); }},
        {"parent turned after a read of the parent alone",
         [&] {
             (void)p.position();
             (void)p.WorldPoseStamp();
             // P has just been read and is up to date while C was read before it; the turn must
             // still reach C through a parent that looks fresh.
             p.SetLocalRotation(math::Euler(0, 90, 0));
         }},
        {"grandparent scaled after the parent was read",
         [&] {
             (void)p.lossyScale();
             g.SetLocalScale({2, 2, 2});
         }},
        {"moved under another parent, keeping its world pose",
         [&] {
             other.SetLocalPosition({-3, 0, 0});
             other.SetLocalScale({0.5f, 0.5f, 0.5f});
             // The world pose stays, but the local values and the parent are new, and the stamp is
             // expected to grow for this as well.
             c.SetParent(&other, true);
         }},
        {"new parent moved", [&] { other.Translate({0, 0, 2}); }},
        {"back under the chain, keeping its local pose", [&] { c.SetParent(&p, false); }},
        {"grandparent turned in world space", [&] { g.Rotate({0, 0, 30}, true); }},
        {"set by world position under the chain", [&] { c.SetPosition({4, 4, 4}); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)c.position();  // keep the chain fresh before each change
        change();
        // Stamps must strictly grow, so whoever keeps an old one can detect a change with one
        // comparison. The stamp is asked before the position, so it has to notice the change
        // without a pose read first.
        EXPECT_GT(c.WorldPoseStamp(), seen);
        seen = c.WorldPoseStamp();
        const Mat4 want = ChainMatrix(c);
        // glm stores matrices by column, so the fourth column holds the world position.
        ExpectNear(c.position(), Vec3(want[3]));
        ExpectSameRotation(c.rotation(), ChainRotation(c));
        const Mat4 got = c.localToWorldMatrix();
        for (int col = 0; col < 4; ++col) ExpectNear(Vec3(got[col]), Vec3(want[col]));
    }
    // A change beside the chain leaves it as it was.
    NewGameObject("Beside")->transform().SetLocalPosition({9, 9, 9});
    // Exact equality: creating and moving an unrelated object must not cost C a new stamp, or
    // users of the stamp would redo their work for nothing.
    EXPECT_EQ(c.WorldPoseStamp(), seen);
}
