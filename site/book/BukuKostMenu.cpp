/*
 * Shows the book of the boarding rooms: a tab for each plot, two pages of room rows, a detail
 * panel and totals over the whole site. Show opens it on the first plot and listens for rating
 * changes, and Close undoes both. The selected plot and the two floor flags are the shared state:
 * choosing a tab or a floor sets them and fills the whole page, and Update then reads them to
 * refresh the rows while the book is open. Room data is read from the site's manager at each
 * refresh and not kept here. The badge is a component of its own that follows the manager's rent
 * events to show how many rooms are free.
 */
#include "site/book/BukuKostMenu.h"

#include <algorithm>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "core/ui/ParticleBurst.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KostRating.h"
#include "site/menus/SitePopups.h"
#include "site/rating/KosRatingMenu.h"

GRIYA_COMPONENT(BukuKostMenu);
GRIYA_COMPONENT(BukuKostBadge);

namespace {

using Solvane::Core::Extensions::InGameCurrencyExtension;

// Null for an index out of range as well as for an empty entry. Callers test the result, so a
// layout with fewer widgets than rows leaves the missing ones out instead of failing.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// A missing tenant gives an empty sprite name.
std::string Portrait(const KostTenantRef& tenant) { return tenant ? tenant->PortraitIcon() : std::string(); }

// Turns a plot index into its letter: 0 gives A, 2 gives C, and an index past J gives a question
// mark.
std::string LetterOf(int n) {
    static const std::string letters = "ABCDEFGHIJ";
    return n >= 0 && n < static_cast<int>(letters.size()) ? std::string(1, letters[n]) : std::string("?");
}

// Replaces the first {0} only, three characters long, and returns a text without one unchanged.
std::string Format(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// Counts the entries that hold a tenant and not the length of the list, as empty entries can stay
// in it.
int LiveTenantCount(const KamarKost& room) {
    int n = 0;
    for (const auto& t : room.Tenants)
        if (t) ++n;
    return n;
}

}  // namespace

BukuKostMenu* BukuKostMenu::Main() { return Instance::Find<BukuKostMenu>(); }

void BukuKostMenu::Awake() { Instance::Set(this); }

void BukuKostMenu::Start() {
    griya::site::ListWithMenuManager(this);
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (OpenButton) OpenButton->onClick.AddListener(this, [this] { Show(); });
    if (RatingButton) RatingButton->onClick.AddListener(this, [this] { ShowRatingMenu(); });
    // The time bars fill from the left as a stay runs down.
    for (auto& bar : imageTimeSlider)
        if (bar) bar->type = engine::ui::Image::Type::Filled;
    // The index is captured by value, so each button keeps its own row. It is a row on the page
    // and not a room number; ShowKostDetails adds the floor's offset.
    for (int i = 0; i < static_cast<int>(rowButtons.size()); ++i)
        if (rowButtons[i]) rowButtons[i]->onClick.AddListener(this, [this, i] { ShowKostDetails(i); });
    if (KamarDetail.CloseButton)
        KamarDetail.CloseButton->onClick.AddListener(this, [this] { SetActive(KamarDetailMenu.get(), false); });
}

void BukuKostMenu::OnEnable() {
    // Keeps each button with its listener's id so that OnDisable can take off exactly these.
    // Without that, enabling the menu again would make one click run the handler twice.
    auto bind = [this](engine::ui::Button* b, std::function<void()> fn) {
        if (b) bound_.emplace_back(b, b->onClick.AddListener(this, std::move(fn)));
    };
    bind(lantaiBawah.get(), [this] { InsertDataLaintai1KamarKost(); });
    bind(lantaiAtas.get(), [this] { InsertDataLaintai2KamarKost(); });
    // Bounded by both kTabs and the number of buttons wired, whichever is smaller.
    for (int i = 0; i < kTabs && i < static_cast<int>(buttonKavlings.size()); ++i)
        bind(buttonKavlings[i].get(), [this, i] { SelectKavling(i); });
    SetTabInteractable();
}

void BukuKostMenu::OnDisable() {
    for (auto& [button, id] : bound_) button->onClick.RemoveListener(id);
    bound_.clear();
}

::KavlingManager* BukuKostMenu::Site() const {
    // A manager wired to the menu wins over the global one. The leading colons are needed because
    // the member has the same name as the class and hides it in here.
    return KavlingManager ? KavlingManager.get() : ::KavlingManager::Main();
}

int BukuKostMenu::PlotCount() const {
    ::KavlingManager* site = Site();
    return site ? static_cast<int>(site->Kavlings.size()) : 0;
}

bool BukuKostMenu::Bought(int plot) const {
    ::KavlingManager* site = Site();
    // An index out of range counts as not bought, so callers may ask about the plot before or
    // after another without checking first.
    if (!site || plot < 0 || plot >= PlotCount() || !site->Kavlings[plot]) return false;
    return site->Kavlings[plot]->Unlocked();
}

KamarKost* BukuKostMenu::RoomAt(int plot, int index) const {
    ::KavlingManager* site = Site();
    // Null for a missing site, plot or room alike. ShowFloorButtons relies on this to learn
    // whether a second page exists.
    if (!site || plot < 0 || plot >= PlotCount() || !site->Kavlings[plot]) return nullptr;
    const auto& rooms = site->Kavlings[plot]->Kost;
    return index >= 0 && index < static_cast<int>(rooms.size()) ? rooms[index].get() : nullptr;
}

void BukuKostMenu::SetTabInteractable() {
    for (int n = 0; n < kTabs && n < static_cast<int>(buttonKavlings.size()); ++n) {
        if (!buttonKavlings[n]) continue;
        // A tab opens for a bought plot and for the one right after it, provided that plot exists.
        // With plots 0 and 1 bought out of four, tabs 0 to 2 can be pressed and tab 3 cannot. The
        // first tab has no plot before it and depends on its own purchase.
        const bool on = n == 0 ? Bought(0) : n < PlotCount() && (Bought(n) || Bought(n - 1));
        buttonKavlings[n]->interactable = on;
    }
}

void BukuKostMenu::Show(std::function<void()> onClosed) {
    ShowMenu(Menu.get());
    isUpdateLantai1 = true;
    // Replaces a callback left from an earlier Show without running it; the rating menu's way back
    // passes null here.
    OnClosed = std::move(onClosed);
    // The old listener goes first, so calling Show on an open book does not subscribe it twice.
    KostRating::OnRatingChanged.Remove(ratingListener_);
    ratingListener_ = KostRating::OnRatingChanged.Add(this, [this](int stars, float value) { UpdateRating(stars, value); });
    // The event only reports later changes, so the stars are filled once from the present rating.
    UpdateRating(KostRating::Rating, KostRating::RatingFloat);
    // Plots bought since the book was enabled open their tabs too.
    SetTabInteractable();
    OnOpenUiUpdate();
}

void BukuKostMenu::Close() {
    // With both flags down Update returns before it touches the rows.
    isUpdateLantai1 = isUpdateLantai2 = false;
    HideMenu(Menu.get());
    // Moved out and cleared before the call, so the callback runs once for a Show even when it
    // leads to another Close.
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
    KostRating::OnRatingChanged.Remove(ratingListener_);
    ratingListener_ = 0;
}

void BukuKostMenu::ShowRatingMenu() {
    Close();
    KosRatingMenu* rating = RatingMenu ? RatingMenu.get() : Instance::Find<KosRatingMenu>();
    if (!rating) return;
    // The reference is tested when the rating menu closes, as the book may be gone by then. Null
    // is passed because Close has already run the caller's callback.
    rating->Show([self = engine::Ref<BukuKostMenu>(this)] {
        if (self) self->Show(nullptr);
    });
}

void BukuKostMenu::UpdateRating(int starCount, float starFloat) {
    // Stars below the whole count are lit: with a count of 3 the first three light up and the rest
    // go dark. The fraction appears only in the text.
    for (int i = 0; i < static_cast<int>(RatingStars.size()); ++i)
        if (RatingStars[i]) RatingStars[i]->sprite = i < starCount ? ActiveStarIcon : InactiveStarIcon;
    if (ratingStarFloat) ratingStarFloat->SetText(UIKosRating::FormatRating(starFloat));
}

void BukuKostMenu::OnOpenUiUpdate() {
    SelectKavling(0);
    CheckKavlingData();
    UpdateTotals();
}

// Refreshes the tab icons and the totals while keeping the plot and the floor page that are open.
void BukuKostMenu::UpdateUI() {
    CheckKavlingData();
    UpdateTotals();
}

void BukuKostMenu::SelectKavling(int n) {
    using Solvane::UI::MenuManager;
    using Solvane::UI::PopupMenuType;
    // Comes first because Bought answers false for a plot that does not exist, and such a plot
    // needs the message about a later update rather than the one about missions.
    if (n >= PlotCount()) {
        MenuManager::Popup(PopupMenuType::TextButton, "Segera Hadir",
                           Format("Kavling {0} akan segera hadir di update selanjutnya!", LetterOf(n)), "", "Ok", "Ok",
                           [] {}, [] {});
        return;
    }
    // The plot next in line is not for sale by pressing its tab; it gets a hint instead. Both
    // popups return before the selection changes, so the page stays on the former plot.
    if (n > 0 && !Bought(n) && Bought(n - 1)) {
        MenuManager::Popup(PopupMenuType::TextButton, "Segera Hadir",
                           Format("Selesaikan misi untuk membuka kavling {0}!", LetterOf(n)), "", "Ok", "Ok", [] {},
                           [] {});
        return;
    }
    currentSelectKavling = n;
    InsertDataLaintai1KamarKost();
    CheckKavlingData();
}

void BukuKostMenu::CheckKavlingData() {
    // Sets all five icons of a tab at once, so a later call for the same tab fully replaces an
    // earlier look. The steps below depend on that.
    auto look = [this](int i, bool code, bool activated, bool dim, bool lock, bool add) {
        SetActive(At(kavlingIconsCode, i), code);
        SetActive(At(kavlingIconsActivated, i), activated);
        SetActive(At(kavlingIconsNotActive, i), dim);
        SetActive(At(kavlingIconsLock, i), lock);
        SetActive(At(kavlingIconsAdd, i), add);
    };
    int lastBought = -1;
    for (int i = 0; i < kTabs; ++i) {
        if (Bought(i)) {
            look(i, true, false, false, false, false);
            lastBought = i;
        } else {
            look(i, false, false, true, true, false);
        }
    }
    // One past the highest bought plot, but at least 1. With plots 0 and 1 bought it is 2; with
    // none bought it is 1, so plot 0 keeps its lock.
    const int next = lastBought + 1 < 1 ? 1 : lastBought + 1;
    // Overrides the padlock set in the loop with the add icon, and is skipped when the last tab is
    // bought already.
    if (next < kTabs) look(next, false, false, true, false, true);
    // Done last so that the highlight of the selected plot replaces the plain look it got in the
    // loop.
    if (Bought(currentSelectKavling)) look(currentSelectKavling, true, true, false, false, false);
}

// Fills the page and then raises one floor flag and lowers the other. Update and ShowKostDetails
// take the floor from these flags, so the two must never be up together.
void BukuKostMenu::InsertDataLaintai1KamarKost() {
    InsertDataLaintai1KamarKost(currentSelectKavling);
    isUpdateLantai1 = true;
    isUpdateLantai2 = false;
    ShowFloorButtons();
}

void BukuKostMenu::InsertDataLaintai2KamarKost() {
    InsertDataLaintai2KamarKost(currentSelectKavling);
    isUpdateLantai1 = false;
    isUpdateLantai2 = true;
    ShowFloorButtons();
}

// The floor buttons only where the selected plot has rooms past the first page: a plot of
// one page would otherwise offer a page of padlocks for rooms that do not exist.
void BukuKostMenu::ShowFloorButtons() {
    // Index kRows is the first room of the second page, so its presence decides for both buttons
    // at once.
    const bool upper = RoomAt(currentSelectKavling, kRows) != nullptr;
    if (lantaiAtas) lantaiAtas->gameObject().SetActive(upper);
    if (lantaiBawah) lantaiBawah->gameObject().SetActive(upper);
}

// The page covers rooms 0 up to but not including kRows; the upper one goes from kRows up to but
// not including twice that.
void BukuKostMenu::InsertDataLaintai1KamarKost(int noKavling) {
    InsertDataLantaiKamarKost(noKavling, 0, kRows, "Lantai 1");
}

void BukuKostMenu::InsertDataLaintai2KamarKost(int noKavling) {
    InsertDataLantaiKamarKost(noKavling, kRows, 2 * kRows, "Lantai 2");
}

// Paints one row of the page, where i is the row on screen and r the room shown there, or null for
// no room. A null or unbuilt room gets the lock and has its other marks switched off.
void BukuKostMenu::FillRow(int i, KamarKost* r, bool unrentedOnly, bool rewriteAddressColour) {
    const bool built = r && r->Unlocked;
    const bool rented = built && r->Occupied;
    // Update passes true here, so a rented row keeps the portraits and rent from the last full
    // fill while rows without a tenant are repainted.
    if (unrentedOnly && rented) return;
    // An unbuilt room is always painted in the locked colour; a built one is recoloured only on a
    // full fill.
    if (auto* address = At(nomorCodeKamars, i); address && (rewriteAddressColour || !built))
        address->color = built ? txtUnlockedKostNumber : txtLockedKostNumber;
    SetActive(At(lockIcons, i), !built);
    SetActive(At(poopIcons, i), built && r->IsDirty());
    SetActive(At(waterIcons, i), built && r->IsWaterLeaking());
    if (auto* bg = At(imageBackgroundCouples, i)) bg->color = rented ? bgCoupleActiveColor : bgCoupleUnactiveColor;
    // Counted only for a rented room, so tenants listed in a room that is not occupied never bring
    // up a portrait frame.
    const int tenants = rented ? LiveTenantCount(*r) : 0;
    SetActive(At(imageSingles, i), rented && tenants == 1);
    SetActive(At(imageCouples, i), rented && tenants >= 2);
    if (rented && tenants == 1) {
        if (auto* img = At(imageSingleSprite, i)) img->sprite = Portrait(r->Tenants[0]);
    } else if (rented && tenants >= 2) {
        if (auto* img = At(imageDuoSpriteMale, i)) img->sprite = Portrait(r->Tenants[0]);
        if (auto* img = At(imageDuoSpriteFemale, i)) img->sprite = Portrait(r->Tenants[1]);
    }
    if (auto* rent = At(penghasilanTiapKamars, i))
        rent->SetText(rented ? InGameCurrencyExtension::ToMoney(static_cast<int32_t>(r->CurrentRentPrice()))
                             : std::string("0"));
    SetActive(At(parentTimeSlider, i), rented);
}

void BukuKostMenu::InsertDataLantaiKamarKost(int noKavling, int startIndex, int endIndex, const std::string& lantaiText) {
    // An unknown plot leaves the page as it was.
    if (noKavling < 0 || noKavling >= PlotCount()) return;
    if (infoLantai) infoLantai->SetText(lantaiText);
    int rented = 0, empty = 0;
    for (int i = 0; i < kRows && startIndex + i < endIndex; ++i) {
        // The row plus the page's start gives the room: row 2 is room 2 on the lower page and room
        // kRows + 2 on the upper.
        KamarKost* r = RoomAt(noKavling, startIndex + i);
        if (auto* address = At(nomorCodeKamars, i))
            address->SetText(r ? r->Address : std::string("-"));
        FillRow(i, r, false, true);
        // An unbuilt room on the upper page reads "-", as no rent can come from it.
        if (startIndex >= kRows && (!r || !r->Unlocked))
            if (auto* rent = At(penghasilanTiapKamars, i)) rent->SetText("-");
        // Only built rooms are counted, and only those on this page. Five built rooms with three
        // occupied read 3 and 2, whatever the other floor holds.
        if (r && r->Unlocked) ++(r->Occupied ? rented : empty);
    }
    if (kamarTerisi) kamarTerisi->SetText(std::to_string(rented));
    if (kamarKosong) kamarKosong->SetText(std::to_string(empty));
}

void BukuKostMenu::UpdateTimeBars(int start) {
    for (int i = 0; i < kRows; ++i) {
        KamarKost* r = RoomAt(currentSelectKavling, start + i);
        const bool rented = r && r->Unlocked && r->Occupied;
        if (rented) {
            // A total of zero would divide by zero, so the bar is then set empty. Otherwise it
            // shows the share of the stay still left: 6 out of 24 gives 0.25.
            const float total = r->GetTotalRentTime();
            if (auto* bar = At(imageTimeSlider, i))
                bar->SetFillAmount(total > 0.0f ? std::clamp(r->GetRentTimeRemaining() / total, 0.0f, 1.0f) : 0.0f);
        }
        SetActive(At(parentTimeSlider, i), rented);
    }
}

void BukuKostMenu::Update() {
    if (currentSelectKavling < 0 || currentSelectKavling >= PlotCount()) return;
    if (isUpdateLantai1) UpdateTimeBars(0);
    if (isUpdateLantai2) UpdateTimeBars(kRows);
    // The first room of the open page, or -1 when neither floor is up, which is the state Close
    // leaves behind.
    const int start = isUpdateLantai1 ? 0 : isUpdateLantai2 ? kRows : -1;
    if (start < 0) return;
    for (int i = 0; i < kRows; ++i) {
        KamarKost* r = RoomAt(currentSelectKavling, start + i);
        FillRow(i, r, true, false);
        // FillRow has just written 0 for this row, so the dash has to be put back on every pass.
        if (start >= kRows && (!r || !r->Unlocked))
            if (auto* rent = At(penghasilanTiapKamars, i)) rent->SetText("-");
    }
}

void BukuKostMenu::UpdateTotals() {
    ::KavlingManager* site = Site();
    if (!site) return;
    // Summed in 64 bits, as the rents of the whole site are added together here.
    int64_t daily = 0;
    int tenants = 0, rented = 0, built = 0;
    for (const auto& plot : site->Kavlings) {
        if (!plot) continue;
        for (const auto& room : plot->Kost) {
            // Unbuilt rooms count nowhere; built but empty ones count only in the second number,
            // so 7 rented out of 12 built reads 7/12.
            if (!room || !room->Unlocked) continue;
            ++built;
            if (!room->Occupied) continue;
            ++rented;
            daily += room->DailyRentPrice();
            tenants += LiveTenantCount(*room);
        }
    }
    if (totalUangHarian) totalUangHarian->SetText(InGameCurrencyExtension::ToMoney(daily));
    if (totalSemuaPenghuniKos) totalSemuaPenghuniKos->SetText(std::to_string(tenants));
    if (jumlahKosTerisi) jumlahKosTerisi->SetText(std::to_string(rented) + "/" + std::to_string(built));
    if (totalSemuaUang)
        totalSemuaUang->SetText(InGameCurrencyExtension::ToMoney(site->Data ? site->Data->TotalIncome : uint64_t{0}));
}

void BukuKostMenu::ShowKostDetails(int kostIdx) {
    // Turns the row pressed into a room of the selected plot, using the same offset as the page on
    // show.
    KamarKost* r = RoomAt(currentSelectKavling, kostIdx + (isUpdateLantai2 ? kRows : 0));
    if (!r || !r->Unlocked) return;
    SetActive(KamarDetailMenu.get(), true);
    const auto& d = KamarDetail;
    const bool rented = r->Occupied;
    if (d.Title) d.Title->SetText("Kost " + r->Address);
    // A month is taken as 30 days. The cast comes before the multiplication so that the product is
    // 64 bits wide: 80,000,000 a day makes 2,400,000,000, more than a signed 32-bit number holds.
    if (d.Price) d.Price->SetText(InGameCurrencyExtension::ToMoney(static_cast<int64_t>(r->DailyRentPrice()) * 30) + " / Bln");
    if (d.Condition) {
        std::string text = r->DirtiniesString();
        if (r->IsWaterLeaking()) text += ", <color=#2D8AFF>Air Bocor</color>";
        d.Condition->SetText(text);
        // Blends from the clean colour to the dirty one, channel by channel. At 0.25 a channel
        // going from 0.2 to 0.6 becomes 0.3. The clamp keeps the result between the two colours.
        const float t = std::clamp(r->Dirtiness(), 0.0f, 1.0f);
        const engine::Color a = RoomDirtinessCleanColor, b = RoomDirtinessDirtyColor;
        d.Condition->color = engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                                           a.a + (b.a - a.a) * t};
    }
    SetActive(d.EmptyMark.get(), !rented);
    const int tenants = LiveTenantCount(*r);
    SetActive(d.Tenant1.get(), tenants >= 1);
    SetActive(d.Tenant2.get(), tenants >= 2);
    if (tenants >= 1) {
        if (d.Tenant1Icon) d.Tenant1Icon->sprite = Portrait(r->Tenants[0]);
        if (d.Tenant1Name) d.Tenant1Name->SetText(r->Tenants[0]->RentTenantData().Name);
    }
    if (tenants >= 2) {
        if (d.Tenant2Icon) d.Tenant2Icon->sprite = Portrait(r->Tenants[1]);
        if (d.Tenant2Name) d.Tenant2Name->SetText(r->Tenants[1]->RentTenantData().Name);
    }
    // Times and rent read as a dash for an empty room, while the monthly price above is shown for
    // it as well.
    if (d.RentPeriod) d.RentPeriod->SetText(rented ? KamarKost::FormatTime(r->TotalRentTime()) : "-");
    if (d.RemainingTime) d.RemainingTime->SetText(rented ? KamarKost::FormatTime(r->RemainingRentTime()) : "-");
    if (d.RentPrice)
        d.RentPrice->SetText(rented ? InGameCurrencyExtension::ToMoney(static_cast<int32_t>(r->CurrentRentPrice())) : "-");
}

// ---------------------------------------------------------------- vacancy badge

int BukuKostBadge::FreeRoomCount(const ::KavlingManager& manager) {
    return static_cast<int>(manager.GetFreeKosts().size());
}

void BukuKostBadge::Start() {
    kavlingManager = engine::Ref<::KavlingManager>(::KavlingManager::Main());
    // Without a manager at this point nothing is subscribed and the badge shows zero.
    if (kavlingManager) {
        kavlingManager->OnKostRentEnded.Add(this, [this] {
            // An inactive badge skips both the count and the money burst.
            if (!gameObject().activeInHierarchy()) return;
            UpdateBadge();
            CollectOneMoney();
        });
        kavlingManager->OnKostRentStarted.Add(this, [this] {
            if (gameObject().activeInHierarchy()) UpdateBadge();
        });
    }
    UpdateBadge();
}

void BukuKostBadge::UpdateBadge() {
    const int n = kavlingManager ? FreeRoomCount(*kavlingManager) : 0;
    // Hidden through alpha and not by switching the object off, since the rent listeners ignore an
    // inactive badge and would never bring it back.
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = n <= 0 ? 0.0f : 1.0f;
    if (CounterText) CounterText->SetText(std::to_string(n));
}

// Only a visual effect at the badge's position; no money changes hands here. Without a
// ParticleBurst in the scene nothing is shown.
void BukuKostBadge::CollectOneMoney() {
    using Solvane::UI::ParticleBurst;
    if (auto* burst = Instance::Find<ParticleBurst>())
        burst->Show(transform().position(), ParticleBurst::ParticleType::Money, 1, 0.0f, false);
}
