#pragma once
// The fence at the kost gate: the interaction that opens the fence and gate menu. It mirrors
// the rental counter behind it (the closed fence shows exactly while the counter is closed)
// and switches it; the counter keeps the state in its record.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "state/interaction/IInteractable.h"

class IGateCounter;
class PagarMenu;

class PagarKos : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<engine::GameObject> pagarLoketTutup;
    engine::Ref<engine::GameObject> pagarLoketbuka;
    engine::Ref<PagarMenu> pagarMenu;
    engine::Ref<IGateCounter> loket;

    template <class V>
    void Visit(V& v) {
        v("pagarLoketTutup", pagarLoketTutup);
        v("pagarLoketbuka", pagarLoketbuka);
        v("pagarMenu", pagarMenu);
        v("loket", loket);
    }

    void Start() override;
    std::string InteractLabel() const override { return "Buka Tutup Loket"; }
    void Interact() override;

    // The counter behind the fence is open.
    bool Opened() const;
    void BukaPagar();
    void TutupPagar();
    void AutoBukaTutupPagar();
    void CheckPagarState();

private:
    void ShowFence(bool open);
};
