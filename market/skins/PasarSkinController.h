#pragma once
// Dresses the market building from the market record: the exterior skin (building parts take
// mesh and materials from the skin model's part at the same child path), the logo, the name,
// and per floor the wallpaper, carpet, pillars, escalators and the hanging decoration over
// rented kiosks. Skins go through per-renderer overrides, never material copies.
//
// A stored key that names no item of its kind reads as none (with an error line) and stays
// in the record. The name is shown as plain text, never as markup.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "market/kios/Kios.h"
#include "state/items/VisualItem.h"

class PasarBuilding;
class Inventory;

// A moving escalator belt: the base texture of one material slides along its length.
class Escallator : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> RollingMesh;
    int RollingSubMeshIdx = 0;
    float RollingSpeed = 0.5f;
    template <class V>
    void Visit(V& v) {
        v("RollingMesh", RollingMesh);
        v("RollingSubMeshIdx", RollingSubMeshIdx);
        v("RollingSpeed", RollingSpeed);
    }
    float rollingOffset = 0.0f;
    engine::MaterialPropertyBlock block;

    void Awake() override;
    void Update() override;
};

struct PasarFloorSkinController {
    engine::Ref<engine::MeshRenderer> WallpaperMesh;
    engine::Ref<engine::MeshRenderer> CarpetMesh;
    std::vector<engine::Ref<Escallator>> Escallators;
    std::vector<engine::Ref<engine::GameObject>> Pillars;
    std::vector<engine::Ref<::Kios>> Kios;
    int WallpaperMaterialIdx = 0;
    template <class V>
    void Visit(V& v) {
        v("WallpaperMesh", WallpaperMesh);
        v("CarpetMesh", CarpetMesh);
        v("Escallators", Escallators);
        v("Pillars", Pillars);
        v("Kios", Kios);
        v("WallpaperMaterialIdx", WallpaperMaterialIdx);
    }

    const WallpaperSkin* CurrentWallpaperSkin = nullptr;
    const CarpetSkin* CurrentCarpetSkin = nullptr;
    const EscallatorSkin* CurrentEscallatorSkin = nullptr;
    const HangingDecorationSkin* CurrentHangingDecorationSkin = nullptr;
    const PillarSkin* CurrentPillarSkin = nullptr;
    bool hasWallpaperBlock = false, hasCarpetBlock = false;
    engine::MaterialPropertyBlock WallpaperBlock, KiosBlockerWallpaperBlock, CarpetBlock;
    int floorIdx = -1;
    std::function<void(int)> OnNeedSave;
    bool Initialized = false;

    void SetWallpaperSkin(const WallpaperSkin* skin, bool save);
    void SetCarpetSkin(const CarpetSkin* skin, bool save);
    void SetPillarSkin(const PillarSkin* skin, bool save);
    void SetEscallatorSkin(const EscallatorSkin* skin, bool save);
    void SetHangingDecorationSkin(const HangingDecorationSkin* skin, bool save);
    void Save() {
        if (OnNeedSave) OnNeedSave(floorIdx);
    }
};

class PasarSkinController : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::Transform> LogoParent;
    std::vector<engine::Ref<engine::MeshRenderer>> SynchronizedMeshes;
    std::vector<PasarFloorSkinController> FloorSkins;
    engine::Ref<PasarBuilding> Rezar;
    template <class V>
    void Visit(V& v) {
        v("NameText", NameText);
        v("LogoParent", LogoParent);
        v("SynchronizedMeshes", SynchronizedMeshes);
        v("FloorSkins", FloorSkins);
        v("Rezar", Rezar);
    }

    const PasarSkin* CurrentSkin = nullptr;
    const PasarLogo* CurrentLogo = nullptr;

    void Start() override;
    void SetSkin(const PasarSkin* skin, bool save);
    void SetLogo(const PasarLogo* logo, bool save);
    void SetName(const std::string& Name, bool save);
    void RefreshFloorSkins(int floorIdx);
    void OnFloorSkinChanged(int floorIdx);
    void MatchMeshRenderer(engine::MeshRenderer& renderer, engine::GameObject& skinRoot);

    // The item of a stored key as kind T; none (with an error line) for a key the item table
    // lacks or that names another kind.
    template <class T>
    static const T* SkinOf(const std::string& key) {
        return dynamic_cast<const T*>(FindSkin(key, T().TypeName()));
    }
    static const InventoryItem* FindSkin(const std::string& key, const char* kind);
    static bool IsUnknownKey(const std::string& key);
    static std::string KeyOf(const InventoryItem* item) { return item ? item->Key : std::string{}; }
};
