#pragma once
// A garden area of the site. It is built once, for money; then each of its seven slots (tree,
// fountain, flower, bush, bench, swing, rubbish bin) holds one item from the storage, shown at
// every place the designer prepared for that kind. Its state is one TamanData in the site
// record; the site binds saved gardens by Key at scene start and saves on OnItemChanged and
// OnUnlocked. A garden without a record is not built.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Transform.h"
#include "site/data/TamanData.h"
#include "site/garden/TamanItems.h"
#include "state/interaction/IInteractable.h"

class TamanMenu;

class Taman : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    using Places = std::vector<engine::Ref<engine::Transform>>;

    std::string Key = "Taman_1";
    Places Trees, Bushes, Flowers, Chairs, Fountains, TrashCans, Swings;
    int32_t UnlockPrice = 1000000;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Trees", Trees);
        v("Bushes", Bushes);
        v("Flowers", Flowers);
        v("Chairs", Chairs);
        v("Fountains", Fountains);
        v("TrashCans", TrashCans);
        v("Swings", Swings);
        v("UnlockPrice", UnlockPrice);
    }

    const TreeItem* Tree = nullptr;
    const BushItem* Bush = nullptr;
    const FlowerItem* Flower = nullptr;
    const BenchItem* Bench = nullptr;
    const FountainItem* Fountain = nullptr;
    const GardenTrashCanItem* TrashCan = nullptr;
    const SwingItem* Swing = nullptr;
    engine::Event<> OnItemChanged;
    // Raised with the new record when the garden is built; a listener that keeps the record
    // elsewhere points Data at its copy.
    engine::Event<TamanData&> OnUnlocked;
    engine::Ref<TamanMenu> tamanMenu;
    TamanData* Data = nullptr;

    bool Unlocked() const { return Data != nullptr; }
    bool HasTree() const { return !Trees.empty(); }
    bool HasFountain() const { return !Fountains.empty(); }
    bool HasFlower() const { return !Flowers.empty(); }
    bool HasBush() const { return !Bushes.empty(); }
    bool HasBench() const { return !Chairs.empty(); }
    bool HasSwings() const { return !Swings.empty(); }
    bool HasTrashCan() const { return !TrashCans.empty(); }

    std::string InteractLabel() const override { return "Dekor"; }
    void Interact() override;

    void Init(TamanData* data);
    void Unlock();
    void ToggleVisibility(bool visible);
    void UpdateObjectVisibility();

    void ChangeTree(const TreeItem* item);
    void ChangeFountain(const FountainItem* item);
    void ChangeFlower(const FlowerItem* item);
    void ChangeBush(const BushItem* item);
    void ChangeBench(const BenchItem* item);
    void ChangeSwing(const SwingItem* item);
    void ChangeTrashCan(const GardenTrashCanItem* item);
    void Change(const TamanItem* item, const Places& places);

    // Pays UnlockPrice and builds; false (nothing changed) without enough money or when built.

private:
    std::unique_ptr<TamanData> ownRecord_;
};
