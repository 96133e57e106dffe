/*
 * Runs a car's visit as two coroutines: the drive in, started on each activation, and the drive
 * out, started by TaskKeluarParkiran or by WaitForShopper once the shopper is gone. Both are
 * chains of DriveTo legs that share isAgentMove as their signal: SetNpcDestionation raises it,
 * HasReachedDestination or PutAt lowers it. isParking spans the time from standing in the slot to
 * reaching the parking exit, and tells OnDestroy whether the slot and the area's entry must still
 * be given back. The spawner's fields must be set before activation, since the drive in can read
 * them at once.
 */
#include "market/cars/VehicleCar.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "market/cars/CarManager.h"
#include "market/cars/ParkingSlot.h"
#include "market/parking/ParkingBuilding.h"

GRIYA_COMPONENT(VehicleCar);

void VehicleCar::OnEnable() { driveIn = TaskMenujuParkirSlot(); }

void VehicleCar::Start() {
    if (auto* cars = carManager.get()) cars->AddCarToList(&gameObject());
}

// Reached from both OnDisable and OnDestroy, so the removal from the list has to bear a second
// call for the same car.
void VehicleCar::LeaveList() {
    if (auto* cars = carManager.get()) cars->RemoveCarFromList(&gameObject());
    ctsTaskKeluarParkiran.reset();
}

void VehicleCar::OnDisable() { LeaveList(); }
void VehicleCar::OnDestroy() {
    // A car that goes while it stands in its slot (not by driving out) gives its slot back
    // and leaves the parking area's list without a fee.
    if (isParking) {
        // The slot may name another car by now, so it is freed only while it still holds this one.
        if (auto* slot = currentParkingSlot.get(); slot && slot->OccupyingVehicle.get() == &gameObject())
            slot->UnparkVehicle();
        if (auto* area = parkingBuilding.get()) area->Forget(&gameObject());
    }
    LeaveList();
}

void VehicleCar::SetNpcDestionation(engine::Transform* target) {
    if (!target) return;
    if (auto* a = agent.get()) a->SetDestination(target->position());
    isAgentMove = true;
}

// A true answer also clears isAgentMove, so each destination reports its arrival once.
bool VehicleCar::HasReachedDestination() {
    auto* a = agent.get();
    if (!a || !isAgentMove || !a->enabled() || !a->isOnNavMesh()) return false;
    // While the path is pending, the remaining distance does not yet belong to the new target, so
    // it is not compared.
    if (!a->pathPending() && a->remainingDistance() <= jarakMinimDetectDestination) {
        isAgentMove = false;
        if (isDebugActive) engine::Log::Info("HasReachedDestination true");
        return true;
    }
    if (isDebugActive) engine::Log::Info("HasReachedDestination false");
    return false;
}

void VehicleCar::PutAt(engine::Transform& point) {
    isAgentMove = false;
    ++placedCount;
    engine::Log::Warning("VehicleCar " + gameObject().name + ": " + point.gameObject().name + " not reached in " +
                         std::to_string(static_cast<int>(reachLimitSeconds)) + " s, put there");
    // Warp moves the agent along with the car; the transform is set directly when the agent is
    // absent, off, not on the navmesh, or refuses the warp.
    auto* a = agent.get();
    if (a && a->enabled() && a->isOnNavMesh() && a->Warp(point.position())) return;
    transform().SetPosition(point.position());
}

// A missing point returns false at once without moving the car; the callers do not read the result
// and go on to the next leg.
engine::Task<bool> VehicleCar::DriveTo(engine::Transform* point, engine::CancellationToken token) {
    if (!point) {
        engine::Log::Error("VehicleCar " + gameObject().name + ": a point of the drive is not set");
        co_return false;
    }
    // The point can be destroyed during the wait, so it is looked up again through a Ref and not
    // by the raw pointer.
    engine::Ref<engine::Transform> target(point);
    SetNpcDestionation(point);
    const double until = engine::Time::time + reachLimitSeconds;
    // With the default limit of 30 s, a leg begun at game time 100 ends by 130. Arrival is tested
    // first, so reaching the point on the last frame still counts.
    co_await engine::WaitUntil([this, until] { return HasReachedDestination() || engine::Time::time >= until; }, token);
    // isAgentMove still set means that the time ran out before the car arrived.
    if (isAgentMove)
        if (auto* p = target.get()) PutAt(*p);
    co_return true;
}

engine::Task<bool> VehicleCar::TaskMenujuParkirSlot() {
    ctsTaskMenujuParkirSlot.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource({destroyCancellationToken()}));
    const engine::CancellationToken token = ctsTaskMenujuParkirSlot->Token();
    // The agent may join the navmesh after this component in the same activation.
    if (auto* a = agent.get(); a && !a->isOnNavMesh()) co_await engine::NextFrame(token);
    {
        auto drive = DriveTo(posisiPintuMasukParkir.get(), token);
        co_await drive;
    }
    {
        auto* slot = currentParkingSlot.get();
        auto drive = DriveTo(slot ? slot->pointPosisiSebelumMasuk.get() : nullptr, token);
        co_await drive;
    }
    {
        auto drive = DriveTo(currentPosisiParkir.get(), token);
        co_await drive;
    }
    // Standing in the slot: its pose, so the obstacle covers the slot itself.
    if (auto* p = currentPosisiParkir.get()) {
        const engine::Vec3 at = p->position();
        transform().SetPositionAndRotation({at.x, transform().position().y, at.z}, p->rotation());
    }
    isParking = true;
    if (auto* slot = currentParkingSlot.get()) slot->ParkVehicle(&gameObject());
    if (auto* area = parkingBuilding.get()) area->Park(&gameObject());
    // The agent goes off before the obstacle appears, so the two are not active together in one
    // spot; KeluarParkiran undoes them in reverse order.
    if (auto* a = agent.get()) a->SetEnabled(false);
    if (auto* o = navmeshObstacle.get()) o->SetActive(true);
    co_await engine::Delay(1000, token);
    SpawnNpcPengunjung();
    // Not awaited, so driveIn completes while the car still stands waiting.
    WaitForShopper(token).Forget();
    co_return true;
}

engine::GameObject* VehicleCar::SpawnNpcPengunjung() {
    if (!shopperTemplate) {
        engine::Log::Warning("VehicleCar " + gameObject().name + ": no shopper template");
        return nullptr;
    }
    auto* door = posisiSpawnNpc.get();
    const engine::Vec3 at = door ? door->position() : transform().position();
    engine::GameObject* go =
        engine::content::Instantiate(shopperTemplate, at, engine::math::Identity(), parentSpawnNpcPengunjung.get());
    if (!go) return nullptr;
    go->SetActive(true);
    // Only a shopper that can be told about its car is remembered. Otherwise shopper stays empty
    // and WaitForShopper sends the car out.
    if (auto* s = go->GetComponentInChildren<IShopperOfCar>(true)) {
        s->SetMobilNpc(this);
        shopper = engine::Ref<engine::GameObject>(go);
    }
    return go;
}

engine::Task<bool> VehicleCar::WaitForShopper(engine::CancellationToken token) {
    co_await engine::WaitUntil([this] { return drivingOut_ || !shopper; }, token);
    if (!drivingOut_) {
        engine::Log::Info("VehicleCar " + gameObject().name + ": no shopper to wait for, leaving");
        TaskKeluarParkiran();
    }
    co_return true;
}

void VehicleCar::TaskKeluarParkiran() {
    if (drivingOut_) return;
    driveOut = KeluarParkiran();
}

engine::Task<bool> VehicleCar::KeluarParkiran() {
    // Stays set from here on: it turns later calls away and ends WaitForShopper.
    drivingOut_ = true;
    ctsTaskKeluarParkiran.emplace(engine::CancellationTokenSource::CreateLinkedTokenSource({destroyCancellationToken()}));
    const engine::CancellationToken token = ctsTaskKeluarParkiran->Token();
    if (auto* o = navmeshObstacle.get()) o->SetActive(false);
    if (auto* a = agent.get()) a->SetEnabled(true);
    {
        auto* slot = currentParkingSlot.get();
        auto drive = DriveTo(slot ? slot->pointPosisiSebelumMasuk.get() : nullptr, token);
        co_await drive;
    }
    {
        auto drive = DriveTo(posisiPintuKeluarParkir.get(), token);
        co_await drive;
    }
    // Cleared before the slot is freed, so a car destroyed on the last leg does not give back slot
    // and area entry again in OnDestroy. A car destroyed earlier on its way out still does so
    // there, without a fee.
    isParking = false;
    if (auto* slot = currentParkingSlot.get(); slot && slot->OccupyingVehicle.get() == &gameObject()) slot->UnparkVehicle();
    if (auto* area = parkingBuilding.get()) area->Unpark(&gameObject());
    {
        auto drive = DriveTo(posisiExitScene.get(), token);
        co_await drive;
    }
    engine::Destroy(&gameObject());
    co_return true;
}
