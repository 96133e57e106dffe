/*
 * Dresses an NPC by swapping meshes and materials on renderers it already has. The Activate
 * without arguments draws an index for each variant list and material group, redraws clothes that
 * do not suit fully closed hair, and passes the result to the Activate with explicit indexes,
 * which applies it without that hair rule. There the meshes go in first, then the bare body parts
 * are switched on or off to match the clothes, then the materials are assigned. AutoDetects is a
 * separate step that fills the variant lists those draws read.
 */
#include "core/looks/NPCSkinController.h"

#include <algorithm>

#include "core/looks/SkinRenderer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Meshes are stored in the order the search returns the renderers, and SetSkin pairs them with the
// target's renderers by that same position.
SkinObject ReadSkinObject(engine::GameObject& child) {
    SkinObject out{child.name, {}};
    for (auto* r : child.GetComponentsInChildren<SkinRenderer>(true)) out.meshes.push_back(r->mesh);
    return out;
}

template <class List>
bool InRange(const List& list, int index, const char* what, const std::string& owner) {
    if (index >= 0 && index < static_cast<int>(list.size())) return true;
    engine::Log::Error(std::string("NPC look data error on ") + owner + ": no " + what + " variant " +
                       std::to_string(index) + " (list holds " + std::to_string(list.size()) + ")");
    return false;
}

}  // namespace

GRIYA_COMPONENT(NPCSkinController);

int NPCSkinController::DrawIndex(int count) {
    // The last entry comes up twice as often as each other one: the draw includes the
    // list's length, which is then capped.
    int i = engine::Random::Range(0, count + 1);
    return std::min(i, count - 1);
}

void NPCSkinController::Awake() {
    if (InitializeOnAwake) Activate();
}

// Every index is drawn before anything is applied, so the hair rule can still replace the shirt
// and trousers.
void NPCSkinController::Activate() {
    int expression = DrawIndex(static_cast<int>(Expressions.size()));
    int hair = DrawIndex(static_cast<int>(Hairs.size()));
    int shirt = DrawIndex(static_cast<int>(Shirts.size()));
    int pants = DrawIndex(static_cast<int>(Pants.size()));
    int shoe = DrawIndex(static_cast<int>(Shoes.size()));
    int uv[5];
    for (int& u : uv) u = engine::Random::Range(0, 4);

    if (hair >= 0 && Hairs[hair].Type == HairType::FullyClosed) {
        auto shortShirt = [&](int i) {
            // One short feature, sleeves or body, is enough to reject a shirt; the index test
            // keeps the -1 of an empty list from being used as a subscript.
            return i >= 0 && (Shirts[i].BodyType == ShirtBodyType::Short || Shirts[i].HandType == ShirtHandType::Short);
        };
        // The limit ends the loop when the list has no suitable entry; the last draw then stands.
        for (int n = 0; n < kMaxRedraws && shortShirt(shirt); ++n) shirt = DrawIndex(static_cast<int>(Shirts.size()));
        for (int n = 0; n < kMaxRedraws && pants >= 0 && Pants[pants].Type == PantsType::Short; ++n)
            pants = DrawIndex(static_cast<int>(Pants.size()));
    }
    Activate(expression, hair, shirt, pants, shoe, uv[0], uv[1], uv[2], uv[3], uv[4]);
}

void NPCSkinController::Activate(int expression, int hair, int shirt, int pants, int shoe, int skinUV, int hairUV,
                                 int shirtUV, int pantsUV, int shoeUV) {
    const std::string& owner = gameObject().name;
    // Sets the scale outright instead of multiplying it, so repeated calls do not make the NPC
    // grow.
    transform().SetLocalScale(engine::Vec3(1.0f) * GetRandomSize());

    if (InRange(Expressions, expression, "expression", owner)) SetSkin(ExpressionObject.get(), Expressions[expression]);
    if (InRange(Hairs, hair, "hair", owner)) SetSkin(HairObject.get(), Hairs[hair].Object);
    // The result is kept because the bare parts below read the same entry; after a bad index they
    // stay as they were.
    bool shirtOk = InRange(Shirts, shirt, "shirt", owner);
    if (shirtOk) SetSkin(ShirtObject.get(), Shirts[shirt].Object);
    bool pantsOk = InRange(Pants, pants, "trousers", owner);
    if (pantsOk) SetSkin(PantsObject.get(), Pants[pants].Object);
    bool shoeOk = InRange(Shoes, shoe, "shoes", owner);
    if (shoeOk) SetSkin(ShoesObject.get(), Shoes[shoe].Object);

    if (shirtOk) {
        // Short sleeves bare the arms and a short body bares the torso, so those meshes are shown;
        // otherwise they are hidden under the cloth.
        if (Arm) Arm->SetActive(Shirts[shirt].HandType == ShirtHandType::Short);
        if (Body) Body->SetActive(Shirts[shirt].BodyType == ShirtBodyType::Short);
    }
    if (pantsOk && LowerLeg) LowerLeg->SetActive(Pants[pants].Type == PantsType::Short);
    if (shoeOk && Foot) Foot->SetActive(Shoes[shoe].Type == ShoeType::Open);

    // Must come before mat is used: with no materials the upper clamp bound would be -1, below the
    // lower one, and there would be no element to return.
    if (Mats.empty()) {
        engine::Log::Error("NPC look data error on " + owner + ": no materials");
        return;
    }
    if (Mats.size() < 4) engine::Log::Error("NPC look data error on " + owner + ": fewer than four materials");
    auto mat = [&](int i) -> const engine::Material& {
        // With two materials, index 3 becomes 1, and a negative index becomes 0.
        return Mats[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(Mats.size()) - 1))];
    };
    auto objectOf = [](const engine::Ref<engine::Transform>& t) { return t ? &t->gameObject() : nullptr; };
    // The bare parts, head and expression share one index so that the skin matches all over the
    // body.
    for (engine::GameObject* o : {Arm.get(), Hand.get(), Body.get(), LowerLeg.get(), Foot.get(), objectOf(HeadObject),
                                  objectOf(ExpressionObject)})
        RandomizeUV(o, mat(skinUV));
    RandomizeUV(objectOf(HairObject), mat(hairUV));
    RandomizeUV(objectOf(ShirtObject), mat(shirtUV));
    RandomizeUV(objectOf(PantsObject), mat(pantsUV));
    RandomizeUV(objectOf(ShoesObject), mat(shoeUV));
}

void NPCSkinController::SetSkin(engine::Transform* part, const SkinObject& skin) {
    if (!part || skin.meshes.empty()) return;
    auto renderers = part->gameObject().GetComponentsInChildren<SkinRenderer>(true);
    // Surplus renderers reuse the last mesh: three renderers with two meshes get meshes 0, 1 and
    // 1. Surplus meshes are ignored.
    for (size_t i = 0; i < renderers.size(); ++i)
        renderers[i]->mesh = skin.meshes[std::min(i, skin.meshes.size() - 1)];
}

void NPCSkinController::RandomizeUV(engine::GameObject* object, const engine::Material& material) {
    if (!object) return;
    for (auto* r : object->GetComponentsInChildren<SkinRenderer>(true)) r->material = material;
}

// Makes one draw for the whole object, so all its renderers get the same material; the result is
// not tied to the indexes used by Activate.
void NPCSkinController::RandomizeUV(engine::GameObject* object) {
    if (Mats.empty()) return;
    int i = std::min(engine::Random::Range(0, 4), static_cast<int>(Mats.size()) - 1);
    RandomizeUV(object, Mats[static_cast<size_t>(i)]);
}

float NPCSkinController::GetRandomSize() { return engine::Random::Range(1.0f, 1.1f); }

// The lists are emptied before the template is checked, so calling this without a template leaves
// them all empty.
void NPCSkinController::AutoDetects() {
    Shirts.clear();
    Pants.clear();
    Shoes.clear();
    Hairs.clear();
    Expressions.clear();
    if (!ModelTemplate) return;
    engine::Transform& root = ModelTemplate->transform();
    for (engine::Transform* childT : root.children()) {
        engine::GameObject& child = childT->gameObject();
        std::string name = Lower(child.name);
        if (child.name == "mixamorig:Hips" || Contains(name, "xxx")) continue;
        // The first matching word decides the list, so a name with both "shirt" and "hair" counts
        // as a shirt. Names are compared in lower case.
        if (Contains(name, "shirt")) {
            ShirtSkin s;
            // The two marks have opposite defaults: without "lll" the sleeves are short, without
            // "bbb" the body is long. "Shirt_LLL_BBB" therefore gives long sleeves and a short
            // body.
            s.HandType = Contains(name, "lll") ? ShirtHandType::Long : ShirtHandType::Short;
            s.BodyType = Contains(name, "bbb") ? ShirtBodyType::Short : ShirtBodyType::Long;
            s.Object = ReadSkinObject(child);
            Shirts.push_back(std::move(s));
        } else if (Contains(name, "pants")) {
            PantsSkin p;
            p.Type = Contains(name, "lll") ? PantsType::Long : PantsType::Short;
            p.Object = ReadSkinObject(child);
            Pants.push_back(std::move(p));
        } else if (Contains(name, "shoes")) {
            ShoeSkin s;
            s.Type = Contains(name, "ooo") ? ShoeType::Open : ShoeType::Full;
            s.Object = ReadSkinObject(child);
            Shoes.push_back(std::move(s));
        } else if (Contains(name, "hair")) {
            HairSkin h;
            h.Type = Contains(name, "hhh") ? HairType::FullyClosed : HairType::Normal;
            h.Object = ReadSkinObject(child);
            Hairs.push_back(std::move(h));
        } else if (Contains(name, "expression")) {
            Expressions.push_back(ReadSkinObject(child));
        }
    }
}
