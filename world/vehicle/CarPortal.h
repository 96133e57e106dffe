#pragma once
// A travel point to another map. Its zone (a box of Size around the object, turned with it)
// offers the trip on the interact button while the player, on foot or riding, is inside;
// taking it raises OnLoadMap and changes to MapName behind the scene-change fade. The label is
// the map's name unless the scene gives a friendlier one (Lable). Before leaving, the portal
// leaves on the board which side of the gameplay scene the player comes back to (Arrival:
// "Kota" for the city side, "Kampung" for the village side, empty for none) and, when he
// rides, that he arrives riding ("RideMotor"). The zone is not a collider, so the player's
// probe never sees the portal and nothing behind it is hidden from the probe.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "state/interaction/IInteractable.h"

class CarPortal : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string MapName;
    std::string Lable;
    std::string Arrival;
    engine::Vec3 Size{8.0f, 4.0f, 10.0f};

    template <class V>
    void Visit(V& v) {
        v("MapName", MapName);
        v("Lable", Lable);
        v("Arrival", Arrival);
        v("Size", Size);
    }

    static constexpr const char* kArriveAtCity = "Kota";
    static constexpr const char* kArriveAtVillage = "Kampung";

    engine::Event<> OnLoadMap;

    std::string InteractLabel() const override { return Lable.empty() ? MapName : Lable; }
    Wiskara::Interaction::InteractType InteractType() const override {
        return Wiskara::Interaction::InteractType::EnterRoom;
    }
    // The trip is taken through Enter, the offer's own callback.
    void Interact() override {}
    void Enter(Wiskara::Interaction::IInteractable* from = nullptr);

    // Whether a world position lies inside the zone.
    bool Contains(engine::Vec3 position) const;
    bool Offered() const { return offered_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void PostTravelMessages() const;
    void Withdraw();
    bool offered_ = false;
};
