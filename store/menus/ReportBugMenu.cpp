/*
 * Sends a typed bug report in two steps. SubmitReport checks the fields, records the running
 * version in OtherData and asks for confirmation; Send, run by that confirmation, starts the
 * write, and Update collects its result. Failed puts versionBefore_ back into the record, so
 * SubmitReport has to keep the old value before overwriting it.
 */
#include "store/menus/ReportBugMenu.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(ReportBugMenu);

using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;

namespace {

// Characters, not bytes: a player counts letters.
size_t Characters(const std::string& utf8) {
    size_t n = 0;
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, which the mask turns
    // into 0x80. Only first bytes add 1: "é" is C3 A9, where C3 counts and A9 does not, so the
    // result is 1.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Text(const engine::Ref<engine::ui::InputField>& field) { return field ? field->text() : std::string(); }

}  // namespace

void ReportBugMenu::Awake() { Instance::Set(this); }

void ReportBugMenu::Start() {
    if (TitleInput) TitleInput->characterLimit = static_cast<int>(kTitleLimit);
    if (DescriptionInput) DescriptionInput->characterLimit = static_cast<int>(kDescriptionLimit);
    if (SendButton) SendButton->onClick.AddListener(this, [this] { SubmitReport(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (OpenButton) OpenButton->onClick.AddListener(this, [this] { Show(); });
}

void ReportBugMenu::Show() { ShowMenu(Menu.get()); }
void ReportBugMenu::Close() { HideMenu(Menu.get()); }
void ReportBugMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void ReportBugMenu::SubmitReport() {
    if (Sending()) return;
    const std::string title = Text(TitleInput), description = Text(DescriptionInput);
    // A missing field reads as empty text, so it ends here too, without a popup and without using
    // the version's chance.
    if (title.empty() || description.empty()) return;
    if (Characters(title) > kTitleLimit || Characters(description) > kDescriptionLimit) {
        MenuManager::Popup(PopupMenuType::Text, "Gagal",
                           "Judul paling panjang 100 huruf dan isi laporan paling panjang 2000 huruf.");
        return;
    }
    auto* other = Instance::Find<Solvane::Data::OtherData>();
    if (!other) return;
    const std::string& version = engine::platform::Platform::Current().app.version;
    const bool allowed = other->LastReportBugVersion != version;
    // Kept only when the report is allowed. With A recorded and B running, versionBefore_ becomes
    // A and the record B; a refused second try must not replace A with B, or Failed would have
    // nothing to give back.
    if (allowed) versionBefore_ = other->LastReportBugVersion;
    other->LastReportBugVersion = version;
    // Saved before the question is asked, so closing the game at the popup does not bring the
    // chance back.
    other->Save();
    if (!allowed) {
        MenuManager::Popup(PopupMenuType::Text, "Gagal",
                           "Anda sudah menggunakan kesempatan 1x melapor bug pada versi ini, silahkan melapor di "
                           "versi selanjutnya!!");
        return;
    }
    Solvane::UI::PopupDef d;
    d.type = PopupMenuType::TextButton;
    d.title = "Perhatian!!";
    d.text =
        "Kami membatasi penggunaan fitur ini sebanyak 1 kali di setiap versi. Pastikan kamu menggunakan kesempatan "
        "ini untuk melaporkan bug yang fatal saja. Lapor Bug Sekarang?";
    d.confirmText = "Lapor";
    d.cancelText = "Batal";
    engine::Ref<ReportBugMenu> self(this);
    d.onConfirm = [self] {
        if (self) self->Send();
    };
    d.onCancel = [] {};
    MenuManager::Popup(d);
}

void ReportBugMenu::Send() {
    // The fields are read anew because time has passed since SubmitReport; what is sent is their
    // text at the moment of confirming.
    const std::string title = Text(TitleInput), description = Text(DescriptionInput);
    if (title.empty() || description.empty() || Sending()) return;
    auto& platform = engine::platform::Platform::Current();
    // Without a database no write starts, so Failed is called directly to restore the version.
    if (!platform.online) return Failed();
    lastKey_ = platform.app.deviceId + std::to_string(engine::Random::Range(0, 99999999));
    sending_ = platform.online->AddReport(lastKey_, title, description);
    if (SendButton) SendButton->interactable = false;
}

// Waits for Answered because get() would block on a running write. The future and the button are
// reset before the result is tested, so the player can send again after a failure, with the typed
// text still in place.
void ReportBugMenu::Update() {
    if (!engine::platform::Answered(sending_)) return;
    const engine::Status written = sending_.get();
    sending_ = {};
    if (SendButton) SendButton->interactable = true;
    if (!written) {
        engine::Log::Warning("A bug report could not be sent: " + written.message());
        return Failed();
    }
    if (TitleInput) TitleInput->SetText("");
    if (DescriptionInput) DescriptionInput->SetText("");
}

void ReportBugMenu::Failed() {
    // The report did not reach the database: the player keeps this version's chance.
    if (auto* other = Instance::Find<Solvane::Data::OtherData>()) {
        other->LastReportBugVersion = versionBefore_;
        other->Save();
    }
    MenuManager::Popup(PopupMenuType::Text, "Gagal", "Laporan gagal terkirim. Periksa koneksimu lalu coba lagi.");
}
