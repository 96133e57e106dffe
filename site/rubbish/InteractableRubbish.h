#pragma once
// A piece of rubbish: the interact button (or the cleaner) starts cleaning; after 3 s of game
// time it counts "Trash_Cleaned", calls its cleaned callback once and goes 0.1 s later. A piece
// lying on a plot of a group's plot list is in that group's work list while it is enabled.
#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Routine.h"
#include "engine/base/Transform.h"
#include "engine/physics/Collider.h"
#include "state/interaction/IInteractable.h"
#include "world/spawn/SpawnArea.h"

class Kavling;
class RubbishSpawner;
class SampahListVar;
class ListKavlingRubishVar;

class InteractableRubbish : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<engine::Collider> col;
    std::string interactableName = "Bersihkan";
    engine::Ref<engine::Transform> modelTransform;
    bool randomRotX = false;
    bool randomRotY = true;
    bool randomRotZ = false;
    bool AutoSizeColliderHeight = false;
    bool IsWallTrash = false;
    int32_t TemplateIndex = 0;
    WallRubbishPosition WallPosition = WallRubbishPosition::Random;
    engine::Ref<Kavling> kavlingPosition;
    engine::Ref<SampahListVar> sampahListABC, sampahListDEF;
    engine::Ref<ListKavlingRubishVar> listKavlingRubishABC, listKavlingRubishDEF;

    template <class V>
    void Visit(V& v) {
        v("col", col);
        v("interactableName", interactableName);
        v("modelTransform", modelTransform);
        v("randomRotX", randomRotX);
        v("randomRotY", randomRotY);
        v("randomRotZ", randomRotZ);
        v("AutoSizeColliderHeight", AutoSizeColliderHeight);
        v("IsWallTrash", IsWallTrash);
        v("TemplateIndex", TemplateIndex);
        v("WallPosition", WallPosition);
        v("kavlingPosition", kavlingPosition);
        v("sampahListABC", sampahListABC);
        v("sampahListDEF", sampahListDEF);
        v("listKavlingRubishABC", listKavlingRubishABC);
        v("listKavlingRubishDEF", listKavlingRubishDEF);
    }

    engine::Ref<RubbishSpawner> rubbishSpawner;
    engine::Ref<SpawnArea> spawnedIn;  // the box that recorded this piece's point
    engine::Vec3 spawnPoint{0.0f};
    bool isCleaning = false;
    std::function<void(InteractableRubbish*)> OnCleaned;
    engine::Event<> OnSpawn, OnCleaning;

    std::string InteractLabel() const override { return interactableName; }
    void Interact() override;

    // Prepares a spawned piece: random model angles on the flagged axes, the collider fit.
    void Set(std::function<void(InteractableRubbish*)> cleaned, int32_t templateIndex);
    void Set(std::function<void(InteractableRubbish*)> cleaned, int32_t templateIndex, engine::Quat rotation);

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Cleaning();
    void Cleaned();
    void FitCollider();
    void LeaveWorkLists();
};
