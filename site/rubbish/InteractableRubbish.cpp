/*
 * Handles a piece of rubbish from its placing to its removal. Set stores the callback and poses
 * the model; Start enters the piece in the work lists whose plots include its own, so
 * kavlingPosition must be assigned by then. Interact starts a three-second cleaning, after which
 * Cleaned reports the event, tells the callback and destroys the object. Disabling or destroying
 * the piece takes it off the lists.
 */
#include "site/rubbish/InteractableRubbish.h"

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "site/kavling/Kavling.h"
#include "site/rubbish/RubbishWorkLists.h"
#include "state/data/GameEvent.h"

GRIYA_COMPONENT(InteractableRubbish);

namespace {
// Plots are compared by identity; a missing list or plot counts as not listed.
bool Lists(const ListKavlingRubishVar* plots, const Kavling* plot) {
    if (!plots || !plot) return false;
    for (const auto& k : plots->Kavlings)
        if (k.get() == plot) return true;
    return false;
}
}  // namespace

void InteractableRubbish::Start() {
    const Kavling* plot = kavlingPosition.get();
    if (!plot) return;
    if (sampahListABC && Lists(listKavlingRubishABC.get(), plot)) {
        sampahListABC->Add(this);
        engine::Log::Info("Add trash ABC");
    }
    // Tested independently of the first group, so a plot named in both puts the rubbish on both
    // lists.
    if (sampahListDEF && Lists(listKavlingRubishDEF.get(), plot)) {
        sampahListDEF->Add(this);
        engine::Log::Info("Add trash DEF");
    }
}

void InteractableRubbish::LeaveWorkLists() {
    // Remove is called without knowing whether Start added this piece, and can come again on
    // destruction, so the lists must accept an object they do not hold.
    if (sampahListABC) sampahListABC->Remove(this);
    if (sampahListDEF) sampahListDEF->Remove(this);
}

void InteractableRubbish::OnDisable() { LeaveWorkLists(); }
void InteractableRubbish::OnDestroy() { LeaveWorkLists(); }

void InteractableRubbish::Interact() {
    // A second call during the wait would start another Cleaning and count the same rubbish twice.
    if (isCleaning) return;
    if (col) col->SetEnabled(false);
    isCleaning = true;
    AudioManager::Play("Trash_Clean");
    StartCoroutine(Cleaning());
}

engine::Routine InteractableRubbish::Cleaning() {
    OnCleaning.Invoke();
    co_yield engine::WaitForSeconds{3.0f};
    Cleaned();
}

void InteractableRubbish::Cleaned() {
    Solvane::Data::GameEvent::Register("Trash_Cleaned", 1);
    using Solvane::Gameplay::Missions::MissionManager;
    // The mission manager is optional; without one, only the game event is registered.
    if (Instance::Has<MissionManager>())
        if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent("Trash_Cleaned");
    // Emptied before the call so that it runs once. The object is destroyed only afterwards, so
    // the pointer passed is still valid inside the callback.
    auto cleaned = std::move(OnCleaned);
    OnCleaned = nullptr;
    if (cleaned) cleaned(this);
    engine::Destroy(&gameObject(), 0.1f);
}

void InteractableRubbish::Set(std::function<void(InteractableRubbish*)> cleaned, int32_t templateIndex) {
    OnCleaned = std::move(cleaned);
    if (modelTransform) {
        // Only the axes with their flag set get a random angle; the others keep their present
        // world angle.
        engine::Vec3 e = modelTransform->eulerAngles();
        if (randomRotX) e.x = engine::Random::Range(0.0f, 360.0f);
        if (randomRotY) e.y = engine::Random::Range(0.0f, 360.0f);
        if (randomRotZ) e.z = engine::Random::Range(0.0f, 360.0f);
        modelTransform->SetEulerAngles(e);
    }
    // Stored before OnSpawn, so its listeners can already read the index.
    TemplateIndex = templateIndex;
    FitCollider();
    OnSpawn.Invoke();
}

void InteractableRubbish::Set(std::function<void(InteractableRubbish*)> cleaned, int32_t templateIndex,
                              engine::Quat rotation) {
    OnCleaned = std::move(cleaned);
    // Here the rotation is given, not drawn, and is local to the parent, whereas the other
    // overload sets world angles.
    if (modelTransform) modelTransform->SetLocalRotation(rotation);
    TemplateIndex = templateIndex;
    FitCollider();
    OnSpawn.Invoke();
}

void InteractableRubbish::FitCollider() {
    if (!AutoSizeColliderHeight) return;
    auto* box = dynamic_cast<engine::BoxCollider*>(col.get());
    if (!box) return;
    // The box reaches from the object's origin down to its parent's level: at a local y of 2 it is
    // 2 high with its centre at -1, covering -2 to 0. Width and depth stay as they are, and
    // colliders other than boxes are left alone.
    const float h = transform().localPosition().y;
    box->size = engine::Vec3{box->size.x, h, box->size.z};
    box->center = engine::Vec3{box->center.x, -h / 2.0f, box->center.z};
}
