/*
 * Drives sign-in, a saved-game push and the saved-game picker through the services of
 * Platform::Current(), each of which may be absent. Results arrive in callbacks that can run after
 * the component has gone, so those that use it hold a weak handle to alive_ and drop the result
 * once that has expired. PushData runs in two steps, with the commit started from the callback of
 * the open, while ShowSavedGames lists first and fills the picker from the answer.
 */
#include "tools/testscenes/GPGSTest2.h"

#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SnapshotListing.h"
#include "engine/ui/SavedGamePicker.h"
#include "tools/testscenes/LocalDateTime.h"

GRIYA_COMPONENT(GPGSTest2);

namespace {

using namespace engine::platform;

// A saved game the player deleted in the picker leaves the folder for its aside folder.
void PutAside(ISavedGames& games, const std::string& name) {
    // Only the local implementation has folders to move files between; with any other service the
    // delete does nothing here.
    auto* local = dynamic_cast<LocalSavedGames*>(&games);
    // The name becomes part of a path below, so it is checked before any file is touched.
    if (!local || !IsValidSnapshotName(name)) return;
    std::error_code ec;
    std::filesystem::create_directories(local->AsideFolder(), ec);
    // The time in seconds keeps apart copies of one name deleted at different times: User7.snap
    // becomes User7.deleted-N.snap.
    const auto to = local->AsideFolder() / (name + ".deleted-" + std::to_string(std::time(nullptr)) + ".snap");
    // A failure to create the folder is not tested by itself: the rename then fails too and puts
    // its own error in ec.
    std::filesystem::rename(local->Folder() / (name + ".snap"), to, ec);
    if (ec) engine::Log::Warning("Saved game " + name + " could not be deleted: " + ec.message());
}

}  // namespace

GPGSTest2::~GPGSTest2() { *alive_ = false; }

void GPGSTest2::Show(const std::string& text) {
    if (MessageText) MessageText->SetText(text);
}

void GPGSTest2::Start() {
    // Both buttons are wired before sign-in begins, so they respond whatever its outcome.
    if (PushButton) PushButton->onClick.AddListener(this, [this] { PushData(); });
    if (SavedGamesButton) SavedGamesButton->onClick.AddListener(this, [this] { ShowSavedGames(); });
    Show("Authenticating . . .");
    auto signIn = Platform::Current().signIn;
    if (!signIn) return ProcessAuthentication(SignInStatus::Failed);
    std::weak_ptr<bool> alive = alive_;
    signIn->Authenticate([this, alive](SignInStatus status) {
        if (!alive.expired()) ProcessAuthentication(status);
    });
}

void GPGSTest2::ProcessAuthentication(SignInStatus status) {
    Show(status == SignInStatus::Success ? "Authenticated" : "Authentication Failed");
}

void GPGSTest2::PushData() {
    Show("Pushing");
    auto games = Platform::Current().savedGames;
    if (!games) return Show(ToString(RequestStatus::InternalError));
    // The number can repeat, in which case the push opens the save of that name and replaces its
    // content.
    const std::string name = "User" + std::to_string(engine::Random::Range(0, 1999));
    std::weak_ptr<bool> alive = alive_;
    games->Open(name, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
                [this, alive, games](RequestStatus status, const SnapshotMetadata& meta) {
                    if (alive.expired()) return;
                    if (status != RequestStatus::Success) return Show(ToString(status));
                    const std::string text = "Test" + std::to_string(engine::Random::Range(0, 999999));
                    SnapshotMetadataChange change;
                    change.description = "Save" + griya::tools::LocalDateTime();
                    // The play time of the opened save is carried over, because UseLongestPlaytime
                    // decides conflicts by it and a push adds no time played.
                    change.totalPlayedSeconds = meta.totalPlayedSeconds;
                    games->Commit(meta, change, Bytes(text.begin(), text.end()),
                                  [this, alive](RequestStatus committed, const SnapshotMetadata&) {
                                      if (!alive.expired()) Show(ToString(committed));
                                  });
                });
}

void GPGSTest2::ShowSavedGames() {
    auto games = Platform::Current().savedGames;
    if (!games) return;
    // This callback captures the service but not the component, so it needs no alive_ check. A
    // failed listing is logged and the picker still opens with the list it was given.
    ListSnapshots(*games, [games](RequestStatus status, const std::vector<SnapshotMetadata>& list) {
        if (status != RequestStatus::Success) engine::Log::Warning(std::string("Saved games: ") + ToString(status));
        auto& picker = engine::ui::SavedGamePicker::Current();
        picker.OnDelete = [games](const std::string& name) { PutAside(*games, name); };
        picker.Show("Select saved game", 5, false, true, list, [](std::optional<std::string>) {});
    });
}
