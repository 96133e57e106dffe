#pragma once
// Gives a humanoid NPC a random look: expression, hair, shirt, trousers and shoes from the
// designer's variant lists, a material variant for the skin and each garment, and a slight
// random size. Fully closed hair always comes with long sleeves, a long-bodied shirt and
// long trousers; bare body parts show only where the clothes leave them uncovered.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/render/Material.h"

struct SkinObject {
    std::string Name;
    std::vector<std::string> meshes;  // one per skinned renderer of the part
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("meshes", meshes);
    }
};

enum class HairType { Normal = 0, FullyClosed = 1 };
enum class ShirtHandType { Long = 0, Short = 1 };
enum class ShirtBodyType { Long = 0, Short = 1 };
enum class PantsType { Long = 0, Short = 1 };
enum class ShoeType { Full = 0, Open = 1 };

struct HairSkin {
    std::string Name = "Hair";
    HairType Type = HairType::Normal;
    SkinObject Object;
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Type", Type);
        v("Object", Object);
    }
};
struct ShirtSkin {
    std::string Name = "SHIRT";
    ShirtHandType HandType = ShirtHandType::Long;
    ShirtBodyType BodyType = ShirtBodyType::Long;
    SkinObject Object;
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("HandType", HandType);
        v("BodyType", BodyType);
        v("Object", Object);
    }
};
struct PantsSkin {
    std::string Name = "PANTS";
    PantsType Type = PantsType::Long;
    SkinObject Object;
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Type", Type);
        v("Object", Object);
    }
};
struct ShoeSkin {
    std::string Name = "SHOE";
    ShoeType Type = ShoeType::Full;
    SkinObject Object;
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Type", Type);
        v("Object", Object);
    }
};

class NPCSkinController : public engine::Behaviour {
public:
    bool InitializeOnAwake = true;
    std::vector<SkinObject> Expressions;
    std::vector<HairSkin> Hairs;
    std::vector<ShirtSkin> Shirts;
    std::vector<PantsSkin> Pants;
    std::vector<ShoeSkin> Shoes;
    std::vector<engine::Material> Mats;  // four variants expected
    engine::Ref<engine::Transform> ExpressionObject, HairObject, ShirtObject, PantsObject, ShoesObject, HeadObject;
    engine::Ref<engine::GameObject> Arm, Hand, Body, LowerLeg, Foot;
    engine::Ref<engine::GameObject> ModelTemplate;  // read by AutoDetects only

    static constexpr int kMaxRedraws = 300;

    template <class V>
    void Visit(V& v) {
        v("InitializeOnAwake", InitializeOnAwake);
        v("Expressions", Expressions);
        v("Hairs", Hairs);
        v("Shirts", Shirts);
        v("Pants", Pants);
        v("Shoes", Shoes);
        v("Mats", Mats);
        v("ExpressionObject", ExpressionObject);
        v("HairObject", HairObject);
        v("ShirtObject", ShirtObject);
        v("PantsObject", PantsObject);
        v("ShoesObject", ShoesObject);
        v("HeadObject", HeadObject);
        v("Arm", Arm);
        v("Hand", Hand);
        v("Body", Body);
        v("LowerLeg", LowerLeg);
        v("Foot", Foot);
        v("ModelTemplate", ModelTemplate);
    }

    void Awake() override;

    void Activate();
    // Indexes out of range for their list (or an empty list) leave that part as it is, with
    // a log line; material indexes beyond Mats use the last material.
    void Activate(int expression, int hair, int shirt, int pants, int shoe, int skinUV, int hairUV, int shirtUV,
                  int pantsUV, int shoeUV);

    static void SetSkin(engine::Transform* part, const SkinObject& skin);
    static void RandomizeUV(engine::GameObject* object, const engine::Material& material);
    void RandomizeUV(engine::GameObject* object);
    static float GetRandomSize();
    // Fills the variant lists from the children of ModelTemplate (an authoring step).
    void AutoDetects();

    // The biased draw: 0..count inclusive, capped at the last index (-1 for an empty list).
    static int DrawIndex(int count);
};
