#include "tenants/counter/LoketMenu.h"

#include "engine/content/ComponentRegistry.h"
#include "core/core/InGameCurrencyExtension.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/Tenant.h"
#include "tenants/services/TenantPlaces.h"

GRIYA_COMPONENT(LoketMenu);

using Money = Solvane::Core::Extensions::InGameCurrencyExtension;

void LoketMenu::Show(Loket* loket, std::function<void()> onClosed) {
    currentLoket = loket;
    Active = true;
    OnClosed = std::move(onClosed);
    UpdateUI();
}

void LoketMenu::Close() {
    Active = false;
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
}

void LoketMenu::Update() {
    if (Active && currentLoket && currentLoket->tenant) UpdateUI();
}

void LoketMenu::UpdateUI() {
    if (!Active || !currentLoket) return;
    Loket& l = *currentLoket;
    l.FindAllAvailableKosts();
    TenantRoom* room = l.GetKost();
    if (room) {
        textNamaKamar = room->Address();
        textHargaSewaPerBulan = Money::ToMoney(static_cast<int32_t>(room->DailyRentPrice() * 30)) + "/Bln";
        textKebersihanKamar = room->DirtiniesString();
        if (room->IsWaterLeaking()) textKebersihanKamar += ", <color=#2D8AFF>Air Bocor</color>";
    } else {
        textNamaKamar = "Tidak Ada Kamar Kosong";
        textHargaSewaPerBulan = "0";
        textKebersihanKamar = "-";
    }
    if (Tenant* t = l.tenant.get()) {
        textNamaTenant = t->tenantData.Name;
        if (t->isCouple && t->tenantListCouple.size() > 1 && t->tenantListCouple[1])
            textNamaTenant += " dan " + t->tenantListCouple[1]->tenantData.Name;
        textWaktuSewa = t->startRentTimeText;
        textHargaTotal = Money::ToMoney(static_cast<int32_t>(l.CalculateTotalKamarPrice(room, t->startRentTime, t->isCouple)));
        textJumlahPenyewa = t->isCouple ? "2" : "1";
    } else {
        textNamaTenant = "Tidak ada yang antri";
        textWaktuSewa.clear();
        textHargaTotal.clear();
        textJumlahPenyewa.clear();
    }
    terimaInteractable = room && l.tenant;
    terimaShown = room != nullptr;
    tolakInteractable = static_cast<bool>(l.tenant);
}
