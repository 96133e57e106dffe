#pragma once
// A marker widget on a map: while Active and owned by a map it is moved every frame to its
// target's projected world position (height dropped), and its RotationRoot turns with the
// target's heading, clockwise on the map as the target turns clockwise seen from above.
// The kinds decide visibility from events only: each holds one subscription per event,
// taken at creation and again on every enable, dropped on disable.
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "world/map/Map.h"

class CarControlManager;
class IMapMarkerSource;
class PlayerController;

class MapMarker : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::Transform> RotationRoot;
    bool Active = true;

    template <class V>
    void Visit(V& v) {
        v("Target", Target);
        v("Root", Root);
        v("RotationRoot", RotationRoot);
        v("Active", Active);
    }

    // The map this marker belongs to (set by the map when it is made).
    void SetMap(Map* map, engine::Component* host);
    Map* GetMap() const;

    void UpdateTransform(engine::Vec3 worldPosition, engine::Quat worldRotation);
    void ToggleActive(bool active);
    // The marker's position on its map.
    engine::Vec2 MapPosition() const;

    void Update() override;
    // Services found late in a scene load are met at Start too.
    void Awake() override { Subscribe(); }
    void Start() override { Subscribe(); }
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { Unsubscribe(); }

protected:
    // A kind takes its subscriptions here (dropping any it holds first) and shows or hides
    // itself from the state it reads; Unsubscribe drops them.
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

private:
    Map* map_ = nullptr;
    engine::Ref<engine::Component> mapHost_;
};

// The player, hidden while he rides; it follows the body of the view in use.
class PlayerMarker : public MapMarker {
public:
    engine::Ref<PlayerController> Player;
    template <class V>
    void Visit(V& v) {
        MapMarker::Visit(v);
        v("Player", Player);
    }
    void ToggleState();
    void Update() override;

private:
    void Subscribe() override;
    void Unsubscribe() override;
    engine::Ref<PlayerController> subscribed_;
    engine::ListenerId ride_ = 0, leave_ = 0;
};

// The body of the vehicle in use; kept as it was while there is none.
class CarMarker : public MapMarker {
public:
    engine::Ref<CarControlManager> Car;
    template <class V>
    void Visit(V& v) {
        MapMarker::Visit(v);
        v("Car", Car);
    }
    void OnCarSkinChanged();

private:
    void Subscribe() override;
    void Unsubscribe() override;
    engine::Ref<CarControlManager> subscribed_;
    engine::ListenerId skin_ = 0;
};

// A story character, shown while his object is active and he has a task for the player
// (or always, with ForceOpenWhenNoQuest).
class NPCMarker : public MapMarker {
public:
    engine::Ref<IMapMarkerSource> NPC;
    bool ForceOpenWhenNoQuest = false;
    template <class V>
    void Visit(V& v) {
        MapMarker::Visit(v);
        v("NPC", NPC);
        v("ForceOpenWhenNoQuest", ForceOpenWhenNoQuest);
    }
    void UpdateVisibility();

private:
    void Subscribe() override;
    void Unsubscribe() override;
    engine::Ref<IMapMarkerSource> subscribed_;
    engine::ListenerId changed_ = 0;
};

// The food-stall keeper while he has no contract ("hire me"). A contract runs out by the
// passing of days, so a day change re-evaluates it as well as a contract update.
class PenjagaWarungMarker : public MapMarker {
public:
    engine::Ref<IMapMarkerSource> PenjagaWarung;
    template <class V>
    void Visit(V& v) {
        MapMarker::Visit(v);
        v("PenjagaWarung", PenjagaWarung);
    }
    void OnContractChanged();

private:
    void Subscribe() override;
    void Unsubscribe() override;
    engine::Ref<IMapMarkerSource> subscribed_;
    engine::Ref<engine::Behaviour> clock_;
    engine::ListenerId contract_ = 0, day_ = 0;
};
