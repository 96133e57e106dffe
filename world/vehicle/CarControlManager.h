#pragma once
// The player's vehicle in the scene: the model of the current skin under SkinParent, getting
// on ("Naik") and off ("Turun"), and the hand-over of the controls between the player rig
// and the vehicle. Getting off needs a free spawn point (capsule clear, and clear rays both
// ways between the point and the body, the "Car" layer aside); with none free the player
// stays on and "Turun" is offered again. Saved keys that name no skin are skipped (owned)
// or fall back to "Default" / the first skin (current) without touching the save.
// With RequiredFeature set, the parked vehicle (SkinParent) stays hidden at start until that
// feature is among the saved unlocks; the story shows it when it unlocks it. A player who
// arrives riding from another scene came on it, so riding shows it too.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "state/interaction/IInteractable.h"
#include "world/vehicle/CarSkin.h"

class CarProfile;
class MoviraInputs;
class PlayerController;
class PlayerInput;

class CarControlManager : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> SkinParent;
    std::vector<engine::content::Asset<CarSkin>> Skins;
    engine::Ref<engine::GameObject> PlayerControlUI;
    engine::Ref<engine::GameObject> CarControlUI;
    engine::Ref<MoviraInputs> Inputs;
    engine::Ref<PlayerInput> InputAction;
    std::string RequiredFeature;

    template <class V>
    void Visit(V& v) {
        v("SkinParent", SkinParent);
        v("Skins", Skins);
        v("PlayerControlUI", PlayerControlUI);
        v("CarControlUI", CarControlUI);
        v("Inputs", Inputs);
        v("InputAction", InputAction);
        v("RequiredFeature", RequiredFeature);
    }

    static constexpr const char* kRideMessage = "RideMotor";
    static constexpr const char* kDefaultSkin = "Default";
    static constexpr float kSpawnRadius = 0.25f;

    std::vector<const CarSkin*> OwnedSkins;
    const CarSkin* CurrentSkin = nullptr;
    bool Active = false;
    engine::Event<const CarSkin&> OnSkinChanged;
    engine::Event<> OnRide;
    engine::Event<> OnLeave;
    engine::Ref<PlayerController> Player;
    engine::Ref<CarProfile> CurrentCar;

    static CarControlManager* Main();

    void Awake() override;
    void Start() override;

    void Ride();
    void Ride(PlayerController& player);
    void Leave(Wiskara::Interaction::IInteractable* from = nullptr);
    void ChangeSkin(const CarSkin& skin);
    void SyncOwnedSkins();
    void ToggleCam();
    void ToggleCam(bool isFirstPerson);
    void OnCarInteracted() { Ride(); }

    // The skin with this key, or null.
    const CarSkin* Find(const std::string& key) const;
    // The skin used for a saved current key: that skin, else "Default", else the first.
    const CarSkin* SkinFor(const std::string& key) const;
    // Whether RequiredFeature is unset or among the saved unlocks.
    bool Unlocked() const;
    // Whether the player may get off at this point now.
    bool SpawnPointFree(const engine::Transform& point) const;

private:
    void OfferLeave();
    engine::Routine RideOnArrival();
    engine::Routine OfferLeaveNextFrame();
};
