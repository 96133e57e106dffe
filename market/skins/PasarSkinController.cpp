/*
 * Applies stored skins to the market building and writes changed choices back to its record. Start
 * dresses the exterior, logo and name, while RefreshFloorSkins dresses one floor and connects its
 * save callback. Loading calls the setters with save off; a floor setter called with save on goes
 * through OnNeedSave to OnFloorSkinChanged, which copies the floor's current skins into the
 * record. Escalators are separate components that scroll their belt each frame, using the mesh and
 * material slot the floor's skin gave them.
 */
#include "market/skins/PasarSkinController.h"

#include <algorithm>
#include <limits>

#include "core/core/SolvaneTransformExtension.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "market/building/PasarBuilding.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(PasarSkinController);
GRIYA_COMPONENT(Escallator);

namespace {
engine::GameObject* PlaceCopy(const engine::content::Prefab& prefab, engine::Transform& parent) {
    // Clearing comes before the prefab test, so an invalid prefab leaves the parent empty instead
    // of keeping the old copy.
    SolvaneTransformExtension::ClearChild(parent);
    if (!prefab.valid()) return nullptr;
    auto* copy = engine::content::Instantiate(prefab, &parent);
    if (!copy) return nullptr;
    // The local transform is reset so the copy takes its place, rotation and size from the parent,
    // whatever the prefab's root holds.
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(engine::math::Identity());
    copy->transform().SetLocalScale({1, 1, 1});
    return copy;
}
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

// ---- escalator ----

void Escallator::Awake() {
    // Starting from the renderer's present overrides keeps them when Update writes the whole block
    // back.
    if (auto* r = RollingMesh.get()) r->GetPropertyBlock(block, RollingSubMeshIdx);
}

void Escallator::Update() {
    // At the default speed of 0.5 the offset grows by 1.0, one full texture length, every two
    // seconds whatever the frame rate.
    rollingOffset += engine::Time::deltaTime * RollingSpeed;
    if (rollingOffset >= std::numeric_limits<float>::max()) rollingOffset = 0.0f;
    auto* r = RollingMesh.get();
    if (!r) return;
    block.textureScale = {1.0f, 1.0f};
    block.textureOffset = {0.0f, rollingOffset};
    r->SetPropertyBlock(block, RollingSubMeshIdx);
}

// ---- per floor ----

void PasarFloorSkinController::SetWallpaperSkin(const WallpaperSkin* skin, bool save) {
    // Null is recorded as the current skin, but the walls keep what they show and nothing is
    // saved.
    CurrentWallpaperSkin = skin;
    if (!skin) return;
    auto* walls = WallpaperMesh.get();
    // The blocks are read once, before the first override, and reused after that. The kiosk block
    // comes from the first kiosk with a wallpaper mesh and then serves all of them, so their
    // meshes are expected to share the same setup in material slot 1.
    if (!hasWallpaperBlock) {
        if (walls) walls->GetPropertyBlock(WallpaperBlock, WallpaperMaterialIdx);
        for (auto& k : Kios)
            if (auto* kios = k.get(); kios && kios->WallpaperMesh.get()) {
                kios->WallpaperMesh->GetPropertyBlock(KiosBlockerWallpaperBlock, 1);
                break;
            }
        hasWallpaperBlock = true;
    }
    // Walls and kiosk blockers have separate blocks because their other overrides may differ; only
    // the texture is common.
    WallpaperBlock.texture = KiosBlockerWallpaperBlock.texture = skin->Visual.key();
    if (walls) walls->SetPropertyBlock(WallpaperBlock, WallpaperMaterialIdx);
    for (auto& k : Kios)
        if (auto* kios = k.get(); kios && kios->WallpaperMesh.get()) kios->WallpaperMesh->SetPropertyBlock(KiosBlockerWallpaperBlock, 1);
    if (save) Save();
}

void PasarFloorSkinController::SetCarpetSkin(const CarpetSkin* skin, bool save) {
    auto* carpet = CarpetMesh.get();
    if (!hasCarpetBlock) {
        if (carpet) carpet->GetPropertyBlock(CarpetBlock, 0);
        hasCarpetBlock = true;
    }
    // Unlike the wallpaper setter, this returns before touching the current skin, so a caller that
    // wants none recorded must set CurrentCarpetSkin itself, as RefreshFloorSkins does.
    if (!skin) return;
    CurrentCarpetSkin = skin;
    CarpetBlock.texture = skin->Visual.key();
    // Tiling applies to both axes: a value of 4 repeats the texture four times each way.
    CarpetBlock.textureScale = {skin->Tiling, skin->Tiling};
    CarpetBlock.textureOffset = {0.0f, 0.0f};
    // The block was read from slot 0 but goes to every slot, so the whole carpet shows one
    // texture.
    if (carpet)
        for (int i = 0; i < carpet->materialCount(); ++i) carpet->SetPropertyBlock(CarpetBlock, i);
    if (save) Save();
}

void PasarFloorSkinController::SetPillarSkin(const PillarSkin* skin, bool save) {
    if (!skin) return;
    CurrentPillarSkin = skin;
    // Looked up once for all pillars; a negative result means the layer is not defined, and the
    // object's own layer is then kept.
    static const int buildingLayer = engine::LayerMask::NameToLayer("Building");
    for (auto& p : Pillars) {
        auto* pillar = p.get();
        if (!pillar || pillar->transform().childCount() == 0) continue;
        // The copy replaces what is under the pillar's first child, not under the pillar itself,
        // so a pillar without children is skipped.
        auto* copy = PlaceCopy(skin->Visual, *pillar->transform().GetChild(0));
        if (!copy) continue;
        for (auto* c : copy->transform().children()) {
            const std::string& n = c->gameObject().name;
            // Both spellings are accepted as part of a model's child name. Only the first match is
            // used: it becomes an unseen box collider on the building layer.
            if (!Contains(n, "Collider") && !Contains(n, "Coolider")) continue;
            auto& go = c->gameObject();
            if (!go.GetComponent<engine::BoxCollider>()) go.AddComponent<engine::BoxCollider>();
            if (auto* r = go.GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
            if (buildingLayer >= 0) go.layer = buildingLayer;
            break;
        }
    }
    if (save) Save();
}

void PasarFloorSkinController::SetEscallatorSkin(const EscallatorSkin* skin, bool save) {
    if (!skin) return;
    CurrentEscallatorSkin = skin;
    for (auto& e : Escallators) {
        auto* esc = e.get();
        if (!esc || esc->transform().childCount() == 0) continue;
        auto* copy = PlaceCopy(skin->Visual, *esc->transform().GetChild(0));
        if (!copy) continue;
        for (auto* c : copy->transform().children()) {
            const std::string& n = c->gameObject().name;
            // The LOD0 child becomes the belt that Update scrolls; with several, the last one
            // wins. A name holding both words counts as LOD0, so it is not switched off.
            if (Contains(n, "LOD0")) {
                if (auto* r = c->gameObject().GetComponent<engine::MeshRenderer>()) esc->RollingMesh = engine::Ref<engine::MeshRenderer>(r);
            } else if (Contains(n, "Collider")) {
                c->gameObject().SetActive(false);
            }
        }
        esc->RollingSubMeshIdx = skin->ScrollingMaterialIdx;
        // The block must be read again after the mesh and slot change, because Update writes it
        // every frame and would otherwise put the former belt's overrides on the new one.
        if (auto* r = esc->RollingMesh.get()) r->GetPropertyBlock(esc->block, esc->RollingSubMeshIdx);
    }
    if (save) Save();
}

// None is a full choice here: null is passed on to the kiosks and can be saved, whereas the other
// floor setters return early on it.
void PasarFloorSkinController::SetHangingDecorationSkin(const HangingDecorationSkin* skin, bool save) {
    CurrentHangingDecorationSkin = skin;
    for (auto& k : Kios)
        if (auto* kios = k.get()) kios->SetHangingDecoration(skin);
    if (save) Save();
}

// ---- the building ----

const InventoryItem* PasarSkinController::FindSkin(const std::string& key, const char* kind) {
    // An empty key means nothing was chosen, so it gives none without an error line.
    if (key.empty()) return nullptr;
    const InventoryItem* item = nullptr;
    if (auto* inv = Inventory::Main()) item = inv->Find(key);
    else item = FindItemDefinition(key);
    if (!item) {
        engine::Log::Error(std::string("Market skin \"") + key + "\" is not in the item table; shown as none");
        return nullptr;
    }
    // The kind is compared by type name, which SkinOf takes from a default-made T before it casts
    // the result.
    if (std::string(item->TypeName()) != kind) {
        engine::Log::Error(std::string("Market skin \"") + key + "\" is not a " + kind + "; shown as none");
        return nullptr;
    }
    return item;
}

// Tests only whether the table has the key, without logging. An empty key is not unknown, so
// OnFloorSkinChanged may clear it.
bool PasarSkinController::IsUnknownKey(const std::string& key) {
    if (key.empty()) return false;
    if (auto* inv = Inventory::Main()) return inv->Find(key) == nullptr;
    return FindItemDefinition(key) == nullptr;
}

void PasarSkinController::Start() {
    // A building on the same object takes precedence; otherwise the Rezar reference set in the
    // data stays in use.
    if (auto* b = GetComponent<PasarBuilding>()) Rezar = engine::Ref<PasarBuilding>(b);
    auto* b = Rezar.get();
    if (!b || !b->Data) return;
    // Save is off because these values were just read from the record.
    SetSkin(SkinOf<PasarSkin>(b->Data->PasarSkin), false);
    SetLogo(SkinOf<PasarLogo>(b->Data->PasarLogo), false);
    if (auto* t = NameText.get()) {
        // Markup is switched off before the text is set, so tags typed into a name show as plain
        // characters.
        t->richText = false;
        t->SetText(b->Data->PasarName);
    }
}

// The skin's model is only a source: it is instantiated without a parent, its meshes and materials
// are copied to the matching building parts, and it is destroyed. With no skin or no model the
// parts keep their present look, yet saving still stores the key, which is empty for null.
void PasarSkinController::SetSkin(const PasarSkin* skin, bool save) {
    CurrentSkin = skin;
    engine::GameObject* model = nullptr;
    if (skin && skin->Visual.valid()) {
        model = engine::content::Instantiate(skin->Visual);
        if (model) model->SetActive(false);  // read, never shown
    }
    if (model)
        for (auto& r : SynchronizedMeshes)
            if (auto* renderer = r.get()) MatchMeshRenderer(*renderer, *model);
    if (model) engine::Destroy(model);
    if (save) {
        if (auto* b = Rezar.get(); b && b->Data) {
            b->Data->PasarSkin = KeyOf(skin);
            b->Save();
        }
    }
}

// Finds the skin part by child position and accepts it only if the names agree. A renderer that is
// child 3 of this object's child 1 collects 3 then 1, reversed to 1>3, and the same steps are
// taken down from skinRoot.
void PasarSkinController::MatchMeshRenderer(engine::MeshRenderer& renderer, engine::GameObject& skinRoot) {
    std::vector<int> path;
    for (engine::Transform* t = &renderer.transform(); t && t != &transform(); t = t->parent()) {
        // A root transform ends the climb without adding an index, which covers renderers that are
        // not below this object.
        if (!t->parent()) break;
        path.push_back(t->GetSiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    engine::Transform* node = &skinRoot.transform();
    for (int idx : path) {
        // A shorter skin tree stops the descent at the deepest node reached; the name test below
        // then normally rejects it and the renderer stays unchanged.
        if (idx >= node->childCount()) break;
        node = node->GetChild(idx);
    }
    const std::string& name = renderer.gameObject().name;
    if (node->gameObject().name == name) {
        if (auto* src = node->gameObject().GetComponent<engine::MeshRenderer>()) {
            renderer.SetMesh(src->primitive);
            renderer.SetSharedMaterials(src->sharedMaterials());
        } else {
            engine::Log::Info(name + " has matching skin object but has no mesh renderer attached to it");
        }
        return;
    }
    std::string joined;
    for (size_t i = 0; i < path.size(); ++i) joined += (i ? ">" : "") + std::to_string(path[i]);
    engine::Log::Info(name + " has no matching skin object : " + joined);
}

void PasarSkinController::SetLogo(const PasarLogo* logo, bool save) {
    CurrentLogo = logo;
    if (auto* parent = LogoParent.get()) {
        // PlaceCopy clears the old logo itself, so only the null case needs an explicit clear.
        if (logo) PlaceCopy(logo->Visual, *parent);
        else SolvaneTransformExtension::ClearChild(*parent);
    }
    if (save) {
        if (auto* b = Rezar.get(); b && b->Data) {
            b->Data->PasarLogo = KeyOf(logo);
            b->Save();
        }
    }
}

void PasarSkinController::SetName(const std::string& Name, bool save) {
    if (auto* t = NameText.get()) {
        t->richText = false;
        t->SetText(Name);
    }
    if (save) {
        if (auto* b = Rezar.get(); b && b->Data) {
            b->Data->PasarName = Name;
            b->Save();
        }
    }
}

void PasarSkinController::RefreshFloorSkins(int floorIdx) {
    auto* b = Rezar.get();
    // A floor may be refreshed before Start has filled Rezar, so the building is looked up here as
    // well.
    if (!b) {
        b = GetComponent<PasarBuilding>();
        Rezar = engine::Ref<PasarBuilding>(b);
    }
    if (!b) return;
    PasarFloorData* floor = b->FloorData(floorIdx);
    if (!floor) return;
    if (floorIdx < 0 || floorIdx >= static_cast<int>(FloorSkins.size())) {
        engine::Log::Error("Market skins: floor " + std::to_string(floorIdx) + " has no skin controller");
        return;
    }
    auto& F = FloorSkins[static_cast<size_t>(floorIdx)];
    // The current skins are assigned directly because the carpet, pillar and escalator setters
    // ignore null. Without this, a floor with no carpet stored would keep the previous
    // CurrentCarpetSkin, and the next save would write that key into the record.
    F.CurrentWallpaperSkin = SkinOf<WallpaperSkin>(floor->WallpaperSkin);
    F.CurrentCarpetSkin = SkinOf<CarpetSkin>(floor->CarpetSkin);
    F.CurrentPillarSkin = SkinOf<PillarSkin>(floor->PillarSkin);
    F.CurrentEscallatorSkin = SkinOf<EscallatorSkin>(floor->EscallatorSkin);
    F.CurrentHangingDecorationSkin = SkinOf<HangingDecorationSkin>(floor->HangingDecorationSkin);
    F.SetWallpaperSkin(F.CurrentWallpaperSkin, false);
    F.SetCarpetSkin(F.CurrentCarpetSkin, false);
    F.SetPillarSkin(F.CurrentPillarSkin, false);
    F.SetEscallatorSkin(F.CurrentEscallatorSkin, false);
    F.SetHangingDecorationSkin(F.CurrentHangingDecorationSkin, false);
    // Handlers are added on the first refresh only; repeated refreshes would otherwise stack
    // duplicates on each kiosk.
    if (!F.Initialized) {
        F.Initialized = true;
        for (auto& k : F.Kios)
            if (auto* kios = k.get()) {
                // The handler holds an index and a Ref instead of pointers, and reads the floor's
                // decoration when it fires, so it applies the latest choice and does nothing if
                // the kiosk is gone.
                kios->OnKiosInfoAssigned.Add(this, [this, floorIdx, ref = engine::Ref<Kios>(kios)] {
                    if (floorIdx >= static_cast<int>(FloorSkins.size())) return;
                    if (auto* kk = ref.get()) kk->SetHangingDecoration(FloorSkins[static_cast<size_t>(floorIdx)].CurrentHangingDecorationSkin);
                });
            }
    }
    F.floorIdx = floorIdx;
    // Until this is set, a floor's Save does nothing, so a setter called with save on before the
    // first refresh changes the look but not the record.
    F.OnNeedSave = [this](int idx) { OnFloorSkinChanged(idx); };
}

void PasarSkinController::OnFloorSkinChanged(int floorIdx) {
    auto* b = Rezar.get();
    if (!b) return;
    PasarFloorData* floor = b->FloorData(floorIdx);
    if (!floor || floorIdx < 0 || floorIdx >= static_cast<int>(FloorSkins.size())) return;
    const auto& F = FloorSkins[static_cast<size_t>(floorIdx)];
    // A stored key the item table lacks reads as none but is kept, so an item that comes
    // back in a later catalogue finds its place again.
    auto write = [](std::string& stored, const InventoryItem* current) {
        if (current) stored = current->Key;
        else if (!IsUnknownKey(stored)) stored.clear();
    };
    // All five keys are written whichever skin changed, so every current pointer must be up to
    // date. With no current skin, a key the table knows is cleared, while one it lacks stays as
    // stored.
    write(floor->WallpaperSkin, F.CurrentWallpaperSkin);
    write(floor->CarpetSkin, F.CurrentCarpetSkin);
    write(floor->PillarSkin, F.CurrentPillarSkin);
    write(floor->EscallatorSkin, F.CurrentEscallatorSkin);
    write(floor->HangingDecorationSkin, F.CurrentHangingDecorationSkin);
    b->Save();
}
