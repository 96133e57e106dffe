/*
 * Adds up frame time and, each time CheckRate is reached, tests the connection and warns the
 * player when it is down. The warning comes again at every later check that still finds no
 * connection.
 */
#include "state/menus/OfflinePopup.h"

#include "core/ui/MenuManager.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"

GRIYA_COMPONENT(OfflinePopup);

void OfflinePopup::Update() {
    checkTime += engine::Time::deltaTime;
    if (checkTime < CheckRate) return;
    // Reset before the test, so either result waits a full interval before the next check.
    checkTime = 0.0f;
    auto& reach = engine::platform::Platform::Current().reachability;
    // A platform with no reachability object counts as offline, so the popup is shown there too.
    if (reach && reach->IsReachable()) return;
    using Solvane::UI::MenuManager;
    MenuManager::Popup(Solvane::UI::PopupMenuType::TextButton, "Peringatan",
                       "Kamu Tidak Terhubung Ke Internet, Data Kamu Berpotensi Hilang.", "", "Abaikan", "Batal",
                       [] {}, nullptr, nullptr, true, true, false);
}
