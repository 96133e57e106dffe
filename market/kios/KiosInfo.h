#pragma once
// A brand that can rent a kiosk (designer definitions under content/market/brands, found by
// Key). A cinema brand is a BioskopInfo: the same fields, told apart by IsBioskop.
#include <string>

#include <span>

#include "engine/content/Prefab.h"
#include "engine/data/Visit.h"

enum class KiosTier { Tier1 = 0, Tier2 = 1, Tier3 = 2, Tier4 = 3, Tier5 = 4 };

struct KiosIntRange {
    int x = 0;
    int y = 0;
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
};

struct KiosFloatRange {
    float x = 0.0f;
    float y = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("x", x);
        v("y", y);
    }
};

class KiosInfo {
public:
    static constexpr const char* kContentPath = "market/brands";

    std::string Key;
    std::string Name;
    std::string Icon;  // sprite key
    int MaxCustomerPer30Min = 10;
    int Interest = 0;
    KiosIntRange IncomeRange{50000, 150000};    // a sale's income, x included, y excluded
    KiosFloatRange SellTax{5.0f, 20.0f};        // percent, drawn when a rent starts
    engine::content::Prefab Model;
    KiosTier Tier = KiosTier::Tier1;

    virtual ~KiosInfo() = default;
    virtual bool IsBioskop() const { return false; }

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Name", Name);
        v("Icon", Icon);
        v("MaxCustomerPer30Min", MaxCustomerPer30Min);
        v("Interest", Interest);
        v("IncomeRange", IncomeRange);
        v("SellTax", SellTax);
        v("Model", Model);
        v("Tier", Tier);
    }
};

class BioskopInfo : public KiosInfo {
public:
    static constexpr const char* kContentPath = "market/cinema";
    bool IsBioskop() const override { return true; }
};

template <>
struct engine::data::EnumNames<KiosTier> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Tier1", 0}, {"Tier2", 1}, {"Tier3", 2}, {"Tier4", 3}, {"Tier5", 4}};
        return n;
    }
};
