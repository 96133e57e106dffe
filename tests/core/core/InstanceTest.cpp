/*
 * Files objects in a registry under their short class name and looks them up again by type. The
 * name alone selects the entry, and the class of the stored object is then checked, so an entry
 * can exist and still give null. Engine components read as null once destroyed, while plain
 * objects are held through shared pointers and stay alive. Get throws when nothing is filed under
 * the name, where Find returns null.
 */
#include "core/core/Instance.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

namespace {

class Service : public engine::Behaviour {};
class GameService : public Service {};
class Other : public engine::Behaviour {};

struct Record {
    // The virtual destructor makes the type polymorphic, which C++ needs to tell the run-time
    // class of an object through a base pointer.
    virtual ~Record() = default;
    int value = 0;
};
struct DerivedRecord : Record {};

namespace elsewhere {
// Same short name as ::Service, another class.
class Service : public engine::Behaviour {};
struct Record {
    int other = 0;
};
}  // namespace elsewhere

class InstanceTest : public ::testing::Test {
protected:
    griya::test::Harness h;
};

TEST_F(InstanceTest, NamesAreShortClassNames) {
    EXPECT_EQ(Instance::NameOf<Service>(), "Service");
    EXPECT_EQ(Instance::NameOf<elsewhere::Service>(), "Service");
    // Namespaces and template arguments are both dropped, so unrelated classes can end up sharing
    // one name.
    EXPECT_EQ(Instance::NameOf<std::shared_ptr<int>>(), "shared_ptr");
}

TEST_F(InstanceTest, UnfiledNameFailsAndHasTellsFirst) {
    EXPECT_FALSE(Instance::Has<Service>());
    EXPECT_THROW(Instance::Get<Service>(), InstanceNotFound);
    bool called = false;
    // The exception comes before the callback is touched, so a caller cannot rely on the callback
    // to learn of a missing entry.
    EXPECT_THROW(Instance::Get<Service>([&](Service*) { called = true; }), InstanceNotFound);
    EXPECT_FALSE(called);
}

TEST_F(InstanceTest, FilesUnderRunTimeClassOrNamedClass) {
    auto* go = engine::NewGameObject("S");
    auto& s = go->AddComponent<GameService>();
    Service* asBase = &s;
    // The pointer type is Service but the object is a GameService, so the entry goes under
    // "GameService" and "Service" stays free.
    Instance::Set(asBase);  // the run-time class decides the name
    EXPECT_TRUE(Instance::Has<GameService>());
    EXPECT_FALSE(Instance::Has<Service>());
    EXPECT_EQ(Instance::Get<GameService>(), &s);

    // Naming the class explicitly overrides the run-time class.
    Instance::Set<Service>(&s);  // a subclass found under its library name
    EXPECT_EQ(Instance::Get<Service>(), &s);
    EXPECT_TRUE(Instance::Has(s));
}

TEST_F(InstanceTest, EntryOfAnotherClassGivesNone) {
    auto* go = engine::NewGameObject("S");
    auto& other = go->AddComponent<elsewhere::Service>();
    Instance::Set(&other);
    // Has compares names only, so it is true for the other Service. Get also checks the class and
    // gives null here instead of throwing.
    EXPECT_TRUE(Instance::Has<Service>());
    EXPECT_EQ(Instance::Get<Service>(), nullptr);
    EXPECT_EQ(Instance::Get<elsewhere::Service>(), &other);

    Instance::Set<Other>(std::shared_ptr<Other>());  // a null object files nothing
    EXPECT_FALSE(Instance::Has<Other>());
}

TEST_F(InstanceTest, FilingAgainReplaces) {
    auto& a = engine::NewGameObject("A")->AddComponent<Service>();
    auto& b = engine::NewGameObject("B")->AddComponent<Service>();
    Instance::Set(&a);
    Instance::Set(&b);
    EXPECT_EQ(Instance::Get<Service>(), &b);
}

TEST_F(InstanceTest, DestroyedObjectReadsAsNoneButStaysFiled) {
    auto* go = engine::NewGameObject("S");
    Instance::Set(&go->AddComponent<Service>());
    engine::Destroy(go);
    EXPECT_NE(Instance::Get<Service>(), nullptr);  // destruction waits for the frame's end
    h.Step();
    // The entry outlives its object, so Has is no proof that Get will return something usable.
    EXPECT_TRUE(Instance::Has<Service>());
    EXPECT_EQ(Instance::Get<Service>(), nullptr);
    // A non-null start value that is never dereferenced: it shows that the callback really ran and
    // was handed null.
    Service* seen = reinterpret_cast<Service*>(1);
    Instance::Get<Service>([&](Service* s) { seen = s; });
    EXPECT_EQ(seen, nullptr);
}

TEST_F(InstanceTest, PlainObjectsAreKeptAndCastByClass) {
    auto rec = std::make_shared<DerivedRecord>();
    rec->value = 7;
    // Passed as a pointer to the base, yet filed under "DerivedRecord" and cast back to that class
    // on the way out.
    Instance::Set(std::shared_ptr<Record>(rec));  // the run-time class names it
    ASSERT_TRUE(Instance::Has<DerivedRecord>());
    EXPECT_EQ(Instance::Get<DerivedRecord>(), rec.get());
    // Drops the test's own reference, so that only the registry still holds the object.
    rec.reset();
    ASSERT_NE(Instance::Get<DerivedRecord>(), nullptr);  // the registry keeps it alive
    EXPECT_EQ(Instance::Get<DerivedRecord>()->value, 7);

    Instance::Set<Record>(std::make_shared<DerivedRecord>());
    EXPECT_NE(Instance::Get<Record>(), nullptr);
    EXPECT_EQ(Instance::Get<Record>(), Instance::Get<Record>());  // the same answer every time

    // This replaces the entry filed under "Record" just above. The new object is of an unrelated
    // class, so the lookup gives null.
    Instance::Set(std::make_shared<elsewhere::Record>());  // another class under "Record"
    EXPECT_EQ(Instance::Get<Record>(), nullptr);
}

}  // namespace

namespace {

// Find is the quiet lookup beside Get: null where Get throws, the same answer elsewhere.
TEST_F(InstanceTest, FindGivesNullWhereGetThrows) {
    EXPECT_EQ(Instance::Find<Service>(), nullptr) << "nothing filed";
    EXPECT_THROW(Instance::Get<Service>(), InstanceNotFound);

    auto* go = engine::NewGameObject("S");
    auto& s = go->AddComponent<Service>();
    Instance::Set(&s);
    EXPECT_EQ(Instance::Find<Service>(), &s);
    // The name matches but the class does not, a case that Find and Get answer alike.
    EXPECT_EQ(Instance::Find<elsewhere::Service>(), nullptr) << "filed under the name, but another class";

    auto rec = std::make_shared<DerivedRecord>();
    Instance::Set(std::shared_ptr<Record>(rec));
    EXPECT_EQ(Instance::Find<DerivedRecord>(), rec.get());
    EXPECT_EQ(Instance::Find<Record>(), nullptr) << "filed under its run-time class only";

    engine::Destroy(go);
    h.Step();
    EXPECT_TRUE(Instance::Has<Service>());
    EXPECT_EQ(Instance::Find<Service>(), nullptr) << "the object has gone";
    // Comparing addresses and not texts shows that both calls return the same stored string.
    EXPECT_EQ(&Instance::NameOf<Service>(), &Instance::NameOf<Service>()) << "the name is worked out once";
}

}  // namespace
