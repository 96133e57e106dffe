/*
 * Keeps the two fence objects in step with the rental counter, which holds the real state. Opened
 * reads the counter, the open and close methods write it and then show the result, and
 * CheckPagarState only reads and repaints. Interact opens the fence menu and repaints when that
 * menu closes.
 */
#include "site/gate/PagarKos.h"

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/gate/Gerbang.h"
#include "site/gate/IGateCounter.h"
#include "site/gate/PagarMenu.h"

GRIYA_COMPONENT(PagarKos);

void PagarKos::Start() {
    // The site restores the counter's state while the scene starts; show it afterwards.
    Delay::Wait([self = engine::Ref<PagarKos>(this)] {
        if (self) self->CheckPagarState();
    }, 0.5f, this);
}

// Without a counter the fence counts as closed.
bool PagarKos::Opened() const { return loket && !loket->CounterClosed(); }

void PagarKos::ShowFence(bool open) {
    if (pagarLoketTutup) pagarLoketTutup->SetActive(!open);
    if (pagarLoketbuka) pagarLoketbuka->SetActive(open);
}

void PagarKos::BukaPagar() {
    if (loket) loket->SetCounterClosed(false);
    ShowFence(true);
}

void PagarKos::TutupPagar() {
    if (loket) loket->SetCounterClosed(true);
    ShowFence(false);
}

void PagarKos::AutoBukaTutupPagar() {
    if (Opened()) TutupPagar();
    else BukaPagar();
}

void PagarKos::CheckPagarState() { ShowFence(Opened()); }

void PagarKos::Interact() {
    // An assigned menu wins; otherwise the one that registered itself in its Awake is used.
    PagarMenu* menu = pagarMenu ? pagarMenu.get() : Instance::Find<PagarMenu>();
    if (!menu) return;
    menu->Show(GetComponent<Gerbang>(), [self = engine::Ref<PagarKos>(this)] {
        if (self) self->CheckPagarState();
    });
}
