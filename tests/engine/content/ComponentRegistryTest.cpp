/*
 * Registers two small components through the macro, finds them by short name or by C++ type, and
 * uses the returned entry to add one to an object and walk its fields. The walk goes from the
 * entry's visit function through the component's own Visit template to a recording visitor, which
 * notes the name and kind of what it is handed and writes a few values back. The registry is one
 * shared instance, so what a test registers stays for the tests after it. Batches of the runtime
 * matter as well: they delay Awake until the fields have been set.
 */
#include "engine/content/ComponentRegistry.h"

#include <gtest/gtest.h>

#include "engine/base/Frame.h"
#include "tests/support/Harness.h"

namespace {

// The one-byte underlying type gives the range check something to refuse: 300 is above 255.
enum class Mood : uint8_t { Calm, Angry };

// A plain struct with a Visit template is enough to be treated as a nested field; it needs no
// registration.
struct Stats {
    int Level = 1;
    std::vector<float> Weights;
    template <class V>
    void Visit(V& v) {
        v("Level", Level);
        v("Weights", Weights);
    }
};

// Carries one field for several of the kinds the visitor tells apart. The order of the calls in
// Visit is the order the recorder expects, so a change there must be repeated in the test.
class Sample : public engine::Behaviour {
public:
    int Count = 3;
    std::string Label = "a";
    Mood State = Mood::Calm;
    Stats Info;
    std::vector<Stats> History;
    engine::Ref<engine::Transform> Target;
    std::vector<engine::Ref<engine::GameObject>> Others;
    // Left out of Visit, so it never appears among the recorded fields.
    bool awokenWithCount5 = false;
    template <class V>
    void Visit(V& v) {
        v("Count", Count);
        v("Label", Label);
        v("State", State);
        v("Info", Info);
        v("History", History);
        v("Target", Target);
        v("Others", Others);
    }
    void Awake() override { awokenWithCount5 = Count == 5; }
};

// Has no Visit at all, which the registration has to accept.
class NoFields : public engine::Component {};

}  // namespace

// The macro does the registering; the tests look the types up without any set-up call.
GRIYA_COMPONENT(Sample);
GRIYA_COMPONENT(NoFields);

namespace {

using engine::content::ComponentRegistry;

// Records the names and kinds the registry's visitor sees, and sets a few values.
struct Recorder final : engine::content::FieldVisitor {
    std::vector<std::string> seen;
    engine::Object* refTarget = nullptr;
// Expands to one override per type in the plain field list, so a type added to that list is
// recorded here without further work.
#define REC(T) \
    void Field(const char* n, T&) override { seen.push_back(std::string(n) + ":plain"); }
    GRIYA_PLAIN_FIELD_TYPES(REC)
#undef REC
    void Field(const char* n, engine::content::EnumField& f) override {
        seen.push_back(std::string(n) + ":enum");
        EXPECT_FALSE(f.Set(300));  // does not fit uint8_t
        // Value 1 is Angry, which the test later reads from the component to prove that the write
        // reached the real field.
        EXPECT_TRUE(f.Set(1));
    }
    void Field(const char* n, engine::content::NestedField& f) override {
        seen.push_back(std::string(n) + ":nested");
        // Passing itself on puts the inner fields straight after their parent, so Level and
        // Weights follow Info in one flat list.
        f.Visit(*this);
    }
    void Field(const char* n, engine::content::NestedListField& f) override {
        // Only the size is noted and the elements are not visited, so an empty History gives
        // "History:list0".
        seen.push_back(std::string(n) + ":list" + std::to_string(f.Size()));
    }
    void Field(const char* n, engine::content::RefField& f) override {
        seen.push_back(std::string(n) + ":ref");
        EXPECT_FALSE(f.Accepts(nullptr));
        if (refTarget) {
            // Set must succeed exactly when Accepts says so, which lets the same recorder serve
            // both the fitting and the refused target.
            EXPECT_EQ(f.Set(refTarget), f.Accepts(refTarget));
        }
    }
    void Field(const char* n, engine::content::RefListField&) override { seen.push_back(std::string(n) + ":refs"); }
    void Field(const char* n, engine::content::Prefab&) override { seen.push_back(n); }
    void Field(const char* n, std::vector<engine::content::Prefab>&) override { seen.push_back(n); }
    void Field(const char* n, engine::content::AssetField&) override { seen.push_back(n); }
    void Field(const char* n, engine::content::AssetListField&) override { seen.push_back(n); }
};

TEST(ComponentRegistry, RegistersByShortNameAndBuildsAndVisits) {
    griya::test::Harness h;
    auto& reg = ComponentRegistry::Instance();
    const auto* type = reg.Find("Sample");
    ASSERT_NE(type, nullptr);
    // Both lookups must lead to the same entry, hence the comparison of pointers.
    EXPECT_EQ(reg.Find(std::type_index(typeid(Sample))), type);
    ASSERT_NE(reg.Find("NoFields"), nullptr);
    EXPECT_EQ(reg.Find("Missing"), nullptr);

    auto* go = engine::NewGameObject("Holder");
    // Awake is held back until EndBatch, which leaves time to fill in the fields of a component
    // that was just added.
    h.runtime().BeginBatch();
    auto& c = type->add(*go);
    auto* sample = dynamic_cast<Sample*>(&c);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(reg.TypeOf(c), type);

    Recorder rec;
    rec.refTarget = &go->transform();
    type->visit(c, rec);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"Count:plain", "Label:plain", "State:enum", "Info:nested",
                                                  "Level:plain", "Weights:plain", "History:list0", "Target:ref",
                                                  "Others:refs"}));
    EXPECT_EQ(sample->State, Mood::Angry);
    EXPECT_EQ(sample->Target.get(), &go->transform());

    // Fields set inside a batch are in place before Awake.
    sample->Count = 5;
    h.runtime().EndBatch();
    // Count starts at 3 and became 5 only after the component was added, so the flag is true only
    // if Awake ran at EndBatch.
    EXPECT_TRUE(sample->awokenWithCount5);
}

TEST(ComponentRegistry, RefFieldRefusesAnotherType) {
    griya::test::Harness h;
    auto* go = engine::NewGameObject("Holder");
    auto& sample = go->AddComponent<Sample>();
    Recorder rec;
    rec.refTarget = go;  // a GameObject is not a Transform
    ComponentRegistry::Instance().Find("Sample")->visit(sample, rec);
    // The recorder did try to set the field; a refused target leaves the reference empty.
    EXPECT_EQ(sample.Target.get(), nullptr);
}

namespace other {
// A different C++ type whose short name is also Sample.
class Sample : public engine::Component {};
}  // namespace other

TEST(ComponentRegistry, ASecondTypeUnderOneNameIsAClash) {
    auto& registry = ComponentRegistry::Instance();
    // Clashes are counted from here because the shared registry may already hold some.
    size_t clashes = registry.Clashes().size();
    EXPECT_TRUE(registry.Register<Sample>("Sample")) << "the same type again is no clash";
    EXPECT_EQ(registry.Clashes().size(), clashes);
    // The namespace is dropped before the name is stored, so this collides with the existing
    // Sample.
    EXPECT_FALSE(registry.Register<other::Sample>("other::Sample"));
    ASSERT_EQ(registry.Clashes().size(), clashes + 1);
    EXPECT_TRUE(registry.Clashes().back().starts_with("Sample: ")) << registry.Clashes().back();
    EXPECT_EQ(registry.Find("Sample")->type, std::type_index(typeid(Sample))) << "the first stays";
}

TEST(ComponentRegistry, ShortNameDropsNamespaces) {
    EXPECT_EQ(ComponentRegistry::ShortName("Solvane::UI::Menu"), "Menu");
    EXPECT_EQ(ComponentRegistry::ShortName("::Gate"), "Gate");
    EXPECT_EQ(ComponentRegistry::ShortName("Gate"), "Gate");
}

}  // namespace
