#pragma once
// A bin: it opens the storage and throws away a whole stack the player picks, after a
// confirmation. Throwing away a mission item is allowed, with a warning.
#include <string>

#include "engine/base/Component.h"
#include "state/interaction/IInteractable.h"
#include "state/storage/StorageClickedItemInfo.h"

class TrashCan : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    template <class V>
    void Visit(V&) {}

    static constexpr const char* kTitle = "Buang Sampah";
    static constexpr const char* kWarningTitle = "Peringatan";
    static constexpr const char* kWarningText = "Anda membuang barang misi, restart game jika terjadi error";

    std::string InteractLabel() const override { return kTitle; }
    void Interact() override;
    // The confirmation for one clicked slot.
    static void AskThrow(const StorageClickedItemInfo& clicked);
};
