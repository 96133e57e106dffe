#pragma once
// The counter menu: the selected free room with its price and cleanliness, the waiting
// tenant with his stay and total, accept / reject / browse buttons.
#include <functional>
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

class Loket;

class LoketMenu : public engine::Behaviour {
public:
    engine::Ref<Loket> currentLoket;
    bool Active = false;
    std::function<void()> OnClosed;

    // What the menu shows, as the labels read.
    std::string textNamaKamar, textHargaSewaPerBulan, textKebersihanKamar, textNamaTenant, textWaktuSewa,
        textHargaTotal, textJumlahPenyewa;
    bool terimaInteractable = false, terimaShown = false, tolakInteractable = false;

    void Show(Loket* loket, std::function<void()> onClosed);
    void Close();
    void UpdateUI();
    void Update() override;
};
