#pragma once
// The room book: the landlord's overview of the whole site, read-only. Plot tabs A to F; for
// the selected plot one page of ten rooms per floor (address, built and rent state, tenant
// portraits, rent, a time bar of the running stay, rubbish and leak marks); the site totals;
// the star rating. A row opens its room's detail card; a button leads to the rating menu.
// Each opening starts on plot A, page 1. While a page is shown its time bars and the rows of
// rooms that are not rented follow the rooms every frame.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class KavlingManager;
class KosRatingMenu;
class KamarKost;

// The room detail card's widgets.
struct KamarDetailWidgets {
    engine::Ref<engine::ui::Text> Title;
    engine::Ref<engine::ui::Text> Price;
    engine::Ref<engine::ui::Text> Condition;
    engine::Ref<engine::GameObject> EmptyMark;
    engine::Ref<engine::GameObject> Tenant1;
    engine::Ref<engine::ui::Image> Tenant1Icon;
    engine::Ref<engine::ui::Text> Tenant1Name;
    engine::Ref<engine::GameObject> Tenant2;
    engine::Ref<engine::ui::Image> Tenant2Icon;
    engine::Ref<engine::ui::Text> Tenant2Name;
    engine::Ref<engine::ui::Text> RentPeriod;
    engine::Ref<engine::ui::Text> RemainingTime;
    engine::Ref<engine::ui::Text> RentPrice;
    engine::Ref<engine::ui::Button> CloseButton;

    template <class V>
    void Visit(V& v) {
        v("Title", Title);
        v("Price", Price);
        v("Condition", Condition);
        v("EmptyMark", EmptyMark);
        v("Tenant1", Tenant1);
        v("Tenant1Icon", Tenant1Icon);
        v("Tenant1Name", Tenant1Name);
        v("Tenant2", Tenant2);
        v("Tenant2Icon", Tenant2Icon);
        v("Tenant2Name", Tenant2Name);
        v("RentPeriod", RentPeriod);
        v("RemainingTime", RemainingTime);
        v("RentPrice", RentPrice);
        v("CloseButton", CloseButton);
    }
};

class BukuKostMenu : public Solvane::UI::MenuController {
public:
    static constexpr int kRows = 10;
    static constexpr int kTabs = 6;

    // ---- services ----
    engine::Ref<::KavlingManager> KavlingManager;
    engine::Ref<KosRatingMenu> RatingMenu;
    // ---- rows, one entry per row ----
    std::vector<engine::Ref<engine::ui::Text>> nomorCodeKamars;
    std::vector<engine::Ref<engine::ui::Text>> penghasilanTiapKamars;
    std::vector<engine::Ref<engine::ui::Image>> imageBackgroundCouples;
    std::vector<engine::Ref<engine::GameObject>> imageSingles;
    std::vector<engine::Ref<engine::ui::Image>> imageSingleSprite;
    std::vector<engine::Ref<engine::GameObject>> imageCouples;
    std::vector<engine::Ref<engine::ui::Image>> imageDuoSpriteMale;
    std::vector<engine::Ref<engine::ui::Image>> imageDuoSpriteFemale;
    std::vector<engine::Ref<engine::GameObject>> lockIcons;
    std::vector<engine::Ref<engine::GameObject>> poopIcons;
    std::vector<engine::Ref<engine::GameObject>> waterIcons;
    std::vector<engine::Ref<engine::GameObject>> parentTimeSlider;
    std::vector<engine::Ref<engine::ui::Image>> imageTimeSlider;
    std::vector<engine::Ref<engine::ui::Button>> rowButtons;
    // ---- colours ----
    engine::Color bgCoupleActiveColor = engine::Color::White();
    engine::Color bgCoupleUnactiveColor = engine::Color::Gray();
    engine::Color txtUnlockedKostNumber = engine::Color::White();
    engine::Color txtLockedKostNumber = engine::Color::Gray();
    // ---- page ----
    engine::Ref<engine::ui::Button> lantaiAtas;
    engine::Ref<engine::ui::Button> lantaiBawah;
    engine::Ref<engine::ui::Text> infoLantai;
    engine::Ref<engine::ui::Text> kamarTerisi;
    engine::Ref<engine::ui::Text> kamarKosong;
    // ---- rating ----
    std::vector<engine::Ref<engine::ui::Image>> RatingStars;
    engine::Ref<engine::ui::Text> ratingStarFloat;
    std::string ActiveStarIcon = "Icon_StarOn";
    std::string InactiveStarIcon = "Icon_StarOff";
    engine::Ref<engine::ui::Button> RatingButton;
    // ---- totals ----
    engine::Ref<engine::ui::Text> totalUangHarian;
    engine::Ref<engine::ui::Text> totalSemuaPenghuniKos;
    engine::Ref<engine::ui::Text> jumlahKosTerisi;
    engine::Ref<engine::ui::Text> totalSemuaUang;
    // ---- detail card: the condition colour runs from the first colour (clean, 0) to the
    // second (dirty, 1 and beyond) ----
    engine::Ref<engine::GameObject> KamarDetailMenu;
    KamarDetailWidgets KamarDetail;
    engine::Color RoomDirtinessCleanColor = engine::Color::White();
    engine::Color RoomDirtinessDirtyColor = engine::Color::Red();
    // ---- tabs A to F ----
    std::vector<engine::Ref<engine::ui::Button>> buttonKavlings;
    std::vector<engine::Ref<engine::GameObject>> kavlingIconsCode;
    std::vector<engine::Ref<engine::GameObject>> kavlingIconsActivated;
    std::vector<engine::Ref<engine::GameObject>> kavlingIconsNotActive;
    std::vector<engine::Ref<engine::GameObject>> kavlingIconsLock;
    std::vector<engine::Ref<engine::GameObject>> kavlingIconsAdd;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Button> CloseButton;
    // The button that opens the book (with no closed callback).
    engine::Ref<engine::ui::Button> OpenButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("KavlingManager", KavlingManager);
        v("RatingMenu", RatingMenu);
        v("nomorCodeKamars", nomorCodeKamars);
        v("penghasilanTiapKamars", penghasilanTiapKamars);
        v("imageBackgroundCouples", imageBackgroundCouples);
        v("imageSingles", imageSingles);
        v("imageSingleSprite", imageSingleSprite);
        v("imageCouples", imageCouples);
        v("imageDuoSpriteMale", imageDuoSpriteMale);
        v("imageDuoSpriteFemale", imageDuoSpriteFemale);
        v("lockIcons", lockIcons);
        v("poopIcons", poopIcons);
        v("waterIcons", waterIcons);
        v("parentTimeSlider", parentTimeSlider);
        v("imageTimeSlider", imageTimeSlider);
        v("rowButtons", rowButtons);
        v("bgCoupleActiveColor", bgCoupleActiveColor);
        v("bgCoupleUnactiveColor", bgCoupleUnactiveColor);
        v("txtUnlockedKostNumber", txtUnlockedKostNumber);
        v("txtLockedKostNumber", txtLockedKostNumber);
        v("lantaiAtas", lantaiAtas);
        v("lantaiBawah", lantaiBawah);
        v("infoLantai", infoLantai);
        v("kamarTerisi", kamarTerisi);
        v("kamarKosong", kamarKosong);
        v("RatingStars", RatingStars);
        v("ratingStarFloat", ratingStarFloat);
        v("ActiveStarIcon", ActiveStarIcon);
        v("InactiveStarIcon", InactiveStarIcon);
        v("RatingButton", RatingButton);
        v("totalUangHarian", totalUangHarian);
        v("totalSemuaPenghuniKos", totalSemuaPenghuniKos);
        v("jumlahKosTerisi", jumlahKosTerisi);
        v("totalSemuaUang", totalSemuaUang);
        v("KamarDetailMenu", KamarDetailMenu);
        v("KamarDetail", KamarDetail);
        v("RoomDirtinessCleanColor", RoomDirtinessCleanColor);
        v("RoomDirtinessDirtyColor", RoomDirtinessDirtyColor);
        v("buttonKavlings", buttonKavlings);
        v("kavlingIconsCode", kavlingIconsCode);
        v("kavlingIconsActivated", kavlingIconsActivated);
        v("kavlingIconsNotActive", kavlingIconsNotActive);
        v("kavlingIconsLock", kavlingIconsLock);
        v("kavlingIconsAdd", kavlingIconsAdd);
        v("Menu", Menu);
        v("CloseButton", CloseButton);
        v("OpenButton", OpenButton);
    }

    int currentSelectKavling = 0;
    bool isUpdateLantai1 = false;
    bool isUpdateLantai2 = false;
    std::function<void()> OnClosed;

    static BukuKostMenu* Main();
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnBackgroundClosed(Solvane::UI::Menu&) override { Close(); }

    void Show(std::function<void()> onClosed);
    void Show() { Show([] {}); }
    void Close();
    void ShowRatingMenu();
    void SelectKavling(int kavlingNumber);
    void InsertDataLaintai1KamarKost();
    // Shows the floor buttons when the selected plot has a second page of rooms.
    void ShowFloorButtons();
    void InsertDataLaintai2KamarKost();
    void InsertDataLaintai1KamarKost(int noKavling);
    void InsertDataLaintai2KamarKost(int noKavling);
    void InsertDataLantaiKamarKost(int noKavling, int startIndex, int endIndex, const std::string& lantaiText);
    void ShowKostDetails(int kostIdx);
    void UpdateRating(int starCount, float starFloat);
    void OnOpenUiUpdate();
    void UpdateUI();
    void CheckKavlingData();

private:
    ::KavlingManager* Site() const;
    int PlotCount() const;
    bool Bought(int plot) const;
    KamarKost* RoomAt(int plot, int index) const;
    void FillRow(int row, KamarKost* room, bool unrentedOnly, bool rewriteAddressColour);
    void UpdateTimeBars(int start);
    void UpdateTotals();
    void SetTabInteractable();
    engine::ListenerId ratingListener_ = 0;
    std::vector<std::pair<engine::ui::Button*, engine::ListenerId>> bound_;
};

// The HUD badge of the rooms that are built but not rented; hidden when there are none. When a
// rent ends it also lets one money icon fly to the money bar.
class BukuKostBadge : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> CounterText;

    template <class V>
    void Visit(V& v) {
        v("CounterText", CounterText);
    }

    engine::Ref<::KavlingManager> kavlingManager;

    void Start() override;
    void UpdateBadge();
    void CollectOneMoney();
    // The number the badge shows.
    static int FreeRoomCount(const ::KavlingManager& manager);
};
