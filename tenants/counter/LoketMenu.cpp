#include "tenants/counter/LoketMenu.h"

#include "core/audio/AudioManager.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/data/GameEvent.h"
#include "tenants/counter/Loket.h"
#include "tenants/npc/Tenant.h"
#include "tenants/services/TenantPlaces.h"
#include "world/clock/DayNightSystem.h"

GRIYA_COMPONENT(LoketMenu);

using Money = Solvane::Core::Extensions::InGameCurrencyExtension;
using Solvane::UI::MenuManager;

namespace {

void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

void Count(const std::string& key) {
    Solvane::Data::GameEvent::Register(key);
    using Solvane::Gameplay::Missions::MissionManager;
    if (Instance::Has<MissionManager>())
        if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent(key);
}

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void LoketMenu::Awake() { Instance::Set(this); }

void LoketMenu::Start() {
    if (auto* mm = MenuManager::Main()) {
        bool listed = false;
        for (const auto& m : mm->Menus) listed = listed || m.get() == this;
        if (!listed) mm->Menus.emplace_back(this);
    }
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    UpdateUI();
}

void LoketMenu::OnEnable() { UpdateUI(); }

void LoketMenu::Update() {
    if (Active && currentLoket && currentLoket->tenant) UpdateUI();
}

void LoketMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void LoketMenu::Show(Loket* loket, std::function<void()> onClosed) {
    currentLoket = loket;
    if (Menu) Menu->SetActive(true);
    Active = true;
    if (!dayNightSystem && Instance::Has<DayNightSystem>()) dayNightSystem = Instance::Get<DayNightSystem>();
    if (auto* mm = MenuManager::Main()) mm->OnMenuShowed(this);
    disabledUIs.clear();
    for (const auto& o : DisabledUIs) {
        if (!o) continue;
        disabledUIs.emplace_back(o, o->activeSelf());
        o->SetActive(false);
    }
    OnClosed = std::move(onClosed);
    UpdateUI();
    if (bindings_.empty()) {
        auto bind = [this](const engine::Ref<engine::ui::Button>& b, std::function<void()> fn) {
            if (b) bindings_.push_back({b, b->onClick.AddListener(this, std::move(fn))});
        };
        bind(buttonTerimaTenant, [this] { TerimaTenant(); });
        bind(buttonTolakTenant, [this] { TolakTenant(); });
        bind(buttonNextKamar, [this] {
            if (currentLoket) currentLoket->GetNextKamarKost();
            UpdateUI();
        });
        bind(buttonPreviousKamar, [this] {
            if (currentLoket) currentLoket->GetPreviousKamarKost();
            UpdateUI();
        });
    }
    if (!dayListener_ && dayNightSystem) {
        dayListened_ = dayNightSystem;
        dayListener_ = dayNightSystem->OnDayChanged.Add(this, [this](int day) { OnDayChanged(day); });
    }
}

void LoketMenu::Close() {
    if (Menu) Menu->SetActive(false);
    Active = false;
    for (auto& [o, flag] : disabledUIs)
        if (o) o->SetActive(flag);
    disabledUIs.clear();
    if (auto* mm = MenuManager::Main()) mm->OnMenuClosed(this);
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
    for (auto& b : bindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    bindings_.clear();
    if (dayListened_) dayListened_->OnDayChanged.Remove(dayListener_);
    dayListener_ = 0;
    dayListened_ = nullptr;
}

void LoketMenu::OnDayChanged(int) {
    if (!Active || !currentLoket) return;
    // A refresh keeps what the first opening remembered, so closing still gives it back.
    auto remembered = disabledUIs;
    Show(currentLoket.get(), OnClosed);
    disabledUIs = remembered;
}

void LoketMenu::UpdateUI() {
    if (!Active || !currentLoket) return;
    Loket& l = *currentLoket;
    l.FindAllAvailableKosts();
    TenantRoom* room = l.GetKost();
    if (room) {
        SetText(textNamaKamar, room->Address());
        SetText(textHargaSewaPerBulan, Money::ToMoney(static_cast<int32_t>(room->DailyRentPrice() * 30)) + "/Bln");
        std::string clean = room->DirtiniesString();
        if (room->IsWaterLeaking()) clean += ", <color=#2D8AFF>Air Bocor</color>";
        SetText(textKebersihanKamar, clean);
        if (textKebersihanKamar)
            textKebersihanKamar->color = Lerp(colorKebersihanKamarBersih, colorKebersihanKamarKotor, room->Dirtiness() / 2.0f);
    } else {
        SetText(textNamaKamar, "Tidak Ada Kamar Kosong");
        SetText(textHargaSewaPerBulan, "0");
        SetText(textKebersihanKamar, "-");
        if (textKebersihanKamar) textKebersihanKamar->color = colorKebersihanKamarDefault;
    }
    if (Tenant* t = l.tenant.get()) {
        std::string names = t->tenantData.Name;
        if (t->isCouple && t->tenantListCouple.size() > 1 && t->tenantListCouple[1])
            names += " dan " + t->tenantListCouple[1]->tenantData.Name;
        SetText(textNamaTenant, names);
        SetText(textWaktuSewa, t->startRentTimeText);
        SetText(textHargaTotal, Money::ToMoney(static_cast<int32_t>(l.CalculateTotalKamarPrice(room, t->startRentTime, t->isCouple))));
        SetText(textJumlahPenyewa, t->isCouple ? "2" : "1");
    } else {
        SetText(textNamaTenant, "Tidak ada yang antri");
        SetText(textWaktuSewa, "");
        SetText(textHargaTotal, "");
        SetText(textJumlahPenyewa, "");
    }
    if (buttonTerimaTenant) {
        buttonTerimaTenant->interactable = room && l.tenant;
        buttonTerimaTenant->gameObject().SetActive(room != nullptr);
    }
    if (buttonTolakTenant) buttonTolakTenant->interactable = static_cast<bool>(l.tenant);
}

void LoketMenu::TerimaTenant() {
    AudioManager::Play("Rent_Started_Manual");
    Count("Tenant_Accept");
    if (currentLoket) currentLoket->TerimaNpcKos();
    UpdateUI();
}

void LoketMenu::TolakTenant() {
    Count("Tenant_Decline");
    if (currentLoket) currentLoket->TolakNpcSewaKos();
    UpdateUI();
}
