/*
 * Projects world positions onto a map widget and switches the widget on and off. The base class
 * moves the marker in Update; the kinds differ in how they choose Target and when they call
 * ToggleActive. Each kind's Subscribe first drops its old listeners, adds new ones and then
 * evaluates the state once, since events report only later changes. The subscribed_ reference
 * keeps the object that was actually subscribed to, so the listener ids are removed from the right
 * one even if the public field has been reassigned.
 */
#include "world/map/MapMarker.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "world/clock/DayNightSystem.h"
#include "world/map/IMapMarkerSource.h"
#include "world/player/PlayerController.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarProfile.h"

GRIYA_COMPONENT(MapMarker);
GRIYA_COMPONENT(PlayerMarker);
GRIYA_COMPONENT(CarMarker);
GRIYA_COMPONENT(NPCMarker);
GRIYA_COMPONENT(PenjagaWarungMarker);

namespace {
// The source's object is active in the scene (a source that is no component counts as active).
bool SourceActive(const IMapMarkerSource* source) {
    // The interface is not a component itself, so a cast across to the implementing object's
    // component side finds its game object; a null source gives null here and false below.
    const auto* c = dynamic_cast<const engine::Component*>(source);
    return source && (!c || c->gameObject().activeInHierarchy());
}
}  // namespace

void MapMarker::SetMap(Map* map, engine::Component* host) {
    map_ = map;
    mapHost_ = host;
}

// The raw map pointer is handed out only while the host component's reference still holds, so a
// map that is gone reads as no map.
Map* MapMarker::GetMap() const { return mapHost_ ? map_ : nullptr; }

engine::Vec2 MapMarker::MapPosition() const {
    auto* rt = gameObject().GetComponent<engine::ui::RectTransform>();
    return rt ? rt->anchoredPosition : engine::Vec2(transform().localPosition());
}

void MapMarker::UpdateTransform(engine::Vec3 worldPosition, engine::Quat worldRotation) {
    Map* map = GetMap();
    if (!map) return;
    const engine::Vec2 scale = map->WorldScale(), offset = map->WorldOffset();
    // The offset is added before scaling, and its y goes with world z: with offset (50, 50) and
    // scale (100, 100), x 10 and z -20 land at (6000, 3000).
    const engine::Vec2 at((worldPosition.x + offset.x) * scale.x, (worldPosition.z + offset.y) * scale.y);
    if (auto* rt = gameObject().GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = at;
    transform().SetLocalPosition(engine::Vec3(at, 0.0f));
    if (RotationRoot) {
        // Seen from above, a heading grows clockwise; on the map (x right, z up) that is a
        // turn against the screen axis.
        const float heading = engine::math::EulerAngles(worldRotation).y;
        RotationRoot->SetLocalRotation(engine::math::AngleAxis(-heading, engine::Vec3(0, 0, 1)));
    }
}

void MapMarker::ToggleActive(bool active) {
    // The flag is kept apart from the objects' own state: Update skips a marker that is not
    // Active, and the minimap passes over it when tracking.
    Active = active;
    if (Root) Root->SetActive(active);
    if (RotationRoot) RotationRoot->gameObject().SetActive(active);
}

void MapMarker::Update() {
    if (Active && GetMap() && Target) UpdateTransform(Target->position(), Target->rotation());
}

// PlayerMarker ----------------------------------------------------------------------------

void PlayerMarker::Unsubscribe() {
    // The ids belong to this one player, so they are removed from him before the reference is
    // dropped.
    if (subscribed_) {
        subscribed_->OnRideCar.Remove(ride_);
        subscribed_->OnLeaveCar.Remove(leave_);
    }
    subscribed_.reset();
}

void PlayerMarker::Subscribe() {
    Unsubscribe();
    if (!Player) Player = PlayerController::Main();
    if (Player) {
        subscribed_ = Player;
        ride_ = Player->OnRideCar.Add(this, [this] { ToggleState(); });
        leave_ = Player->OnLeaveCar.Add(this, [this] { ToggleState(); });
    }
    ToggleState();
}

// Without a player the marker counts as shown.
void PlayerMarker::ToggleState() { ToggleActive(!(Player && Player->Riding)); }

void PlayerMarker::Update() {
    if (Player)
        if (engine::Transform* body = Player->ActiveBody()) Target = body;
    MapMarker::Update();
}

// CarMarker -------------------------------------------------------------------------------

void CarMarker::Unsubscribe() {
    if (subscribed_) subscribed_->OnSkinChanged.Remove(skin_);
    subscribed_.reset();
}

void CarMarker::Subscribe() {
    Unsubscribe();
    if (!Car) Car = CarControlManager::Main();
    if (Car) {
        subscribed_ = Car;
        skin_ = Car->OnSkinChanged.Add(this, [this](const CarSkin&) { OnCarSkinChanged(); });
    }
    OnCarSkinChanged();
}

void CarMarker::OnCarSkinChanged() {
    // With no current car Target is left alone, so the marker goes on following the previous body.
    if (Car && Car->CurrentCar) Target = &Car->CurrentCar->Body();
}

// NPCMarker -------------------------------------------------------------------------------

void NPCMarker::Unsubscribe() {
    if (subscribed_) subscribed_->OnMarkerStateChanged.Remove(changed_);
    subscribed_.reset();
}

void NPCMarker::Subscribe() {
    Unsubscribe();
    if (NPC) {
        subscribed_ = NPC;
        changed_ = NPC->OnMarkerStateChanged.Add(this, [this] { UpdateVisibility(); });
    }
    UpdateVisibility();
}

void NPCMarker::UpdateVisibility() {
    // SourceActive comes first because it also rejects a null NPC before WantsMarker is called;
    // ForceOpenWhenNoQuest skips only the task test, never the activity test.
    ToggleActive(SourceActive(NPC.get()) && (ForceOpenWhenNoQuest || NPC->WantsMarker()));
}

// PenjagaWarungMarker ---------------------------------------------------------------------

void PenjagaWarungMarker::Unsubscribe() {
    if (subscribed_) subscribed_->OnMarkerStateChanged.Remove(contract_);
    // The clock is held as a plain Behaviour, so it is cast back to reach the event; a missing
    // clock gives null and is skipped.
    if (auto* clock = dynamic_cast<DayNightSystem*>(clock_.get())) clock->OnDayChanged.Remove(day_);
    subscribed_.reset();
    clock_.reset();
}

void PenjagaWarungMarker::Subscribe() {
    Unsubscribe();
    if (PenjagaWarung) {
        subscribed_ = PenjagaWarung;
        contract_ = PenjagaWarung->OnMarkerStateChanged.Add(this, [this] { OnContractChanged(); });
    }
    if (DayNightSystem* clock = DayNightSystem::Main()) {
        clock_ = clock;
        day_ = clock->OnDayChanged.Add(this, [this](int) { OnContractChanged(); });
    }
    OnContractChanged();
}

void PenjagaWarungMarker::OnContractChanged() {
    ToggleActive(SourceActive(PenjagaWarung.get()) && PenjagaWarung->WantsMarker());
}
