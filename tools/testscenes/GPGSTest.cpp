/*
 * A test scene that loads and saves the game's data records as saved-game snapshots and shows the
 * progress in text labels. Start wires the inputs and signs in, and LoadData follows whatever the
 * result. Load and save passes are coroutines that take one record at a time, waiting for the
 * callback of Load or Save before the next. Loads and Saves hold the keys under way, both for
 * display and to refuse a second request for the same record. Log calls only store text and raise
 * a flag; Update moves it to the labels.
 */
#include "tools/testscenes/GPGSTest.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "core/data/GameData.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "state/data/CurrencyData.h"
#include "state/data/UserData.h"
#include "state/startup/GameInit.h"
#include "state/startup/RecordText.h"
#include "tools/testscenes/LocalDateTime.h"

GRIYA_COMPONENT(GPGSTest);

namespace {

using engine::platform::Bytes;
using engine::platform::ConflictResolution;
using engine::platform::DataSource;
using engine::platform::RequestStatus;
using engine::platform::SnapshotMetadata;
using engine::platform::SnapshotMetadataChange;
using Solvane::Data::BaseData;

std::string Joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ",") + k;
    return out;
}

}  // namespace

GPGSTest::GPGSTest() = default;
GPGSTest::~GPGSTest() { *alive_ = false; }

void GPGSTest::Start() {
    griya::state::InstallRecordHooks(GameInit::Store());
    if (SaveButton) SaveButton->onClick.AddListener(this, [this] { SaveData(); });
    if (SaveParallelButton) SaveParallelButton->onClick.AddListener(this, [this] { SaveDataParrarel(); });
    if (MoneyInput) MoneyInput->onEndEdit.AddListener(this, [this](const std::string& t) { SetMoney(t); });
    if (UserNameInput) UserNameInput->onEndEdit.AddListener(this, [this](const std::string& t) { SetNickName(t); });
    // Without a sign-in service the scene carries on as after a failed sign-in, so the records are
    // still loaded.
    auto signIn = engine::platform::Platform::Current().signIn;
    if (!signIn) {
        OnSignInResult(false);
        return;
    }
    // The answer may come after this object is gone. A weak pointer does not keep alive_ in
    // existence, so expired() tells the callback to leave before it touches this. Load and Save
    // use the same guard.
    std::weak_ptr<bool> alive = alive_;
    signIn->Authenticate([this, alive](engine::platform::SignInStatus status) {
        if (alive.expired()) return;
        OnSignInResult(status == engine::platform::SignInStatus::Success);
    });
}

void GPGSTest::OnSignInResult(bool success) {
    if (success) LoadLog("Logged In!");
    LoadData();
}

// Each flag is lowered as its label is refreshed, so labels are set only after a change. Of
// several messages logged between two updates only the last is shown.
void GPGSTest::Update() {
    if (SendLoadLog) {
        SendLoadLog = false;
        if (LoadText) LoadText->SetText(LoadLogText);
    }
    if (SendSaveLog) {
        SendSaveLog = false;
        if (SaveText) SaveText->SetText(SaveLogText);
    }
    if (UpdateLoads) {
        UpdateLoads = false;
        if (LoadStatusText) LoadStatusText->SetText(Joined(Loads));
    }
    if (UpdateSaves) {
        UpdateSaves = false;
        if (SaveStatusText) SaveStatusText->SetText(Joined(Saves));
    }
}

void GPGSTest::LoadLog(const std::string& message) {
    LoadLogText = message;
    SendLoadLog = true;
}
void GPGSTest::SaveLog(const std::string& message) {
    SaveLogText = message;
    SendSaveLog = true;
}
// A key is listed once at most. The entry is also what InFlight looks for, so every path that ends
// a request has to remove it, or the record could not be loaded or saved again.
void GPGSTest::AddLoad(const std::string& key) {
    if (std::find(Loads.begin(), Loads.end(), key) == Loads.end()) Loads.push_back(key);
    UpdateLoads = true;
}
void GPGSTest::RemoveLoad(const std::string& key) {
    std::erase(Loads, key);
    UpdateLoads = true;
}
void GPGSTest::AddSave(const std::string& key) {
    if (std::find(Saves.begin(), Saves.end(), key) == Saves.end()) Saves.push_back(key);
    UpdateSaves = true;
}
void GPGSTest::RemoveSave(const std::string& key) {
    std::erase(Saves, key);
    UpdateSaves = true;
}

// Loads and saves block each other too: saving a record that is still loading could store its old
// contents.
bool GPGSTest::InFlight(const std::string& key) const {
    return std::find(Loads.begin(), Loads.end(), key) != Loads.end() ||
           std::find(Saves.begin(), Saves.end(), key) != Saves.end();
}

void GPGSTest::LoadData() {
    // The records and the listener are set up on the first call only; a later call reuses them and
    // does not subscribe twice.
    if (!DATA) {
        DATA = GameInit::NewData();
        DATA->OnSavedGPGData.Add(this, [this](BaseData& record) {
            const std::string name = record.Name;
            // Save refuses a busy record or a missing sign-in without logging, so this callback is
            // where such a refusal becomes visible.
            Save(record, [this, name](bool ok) {
                if (!ok) SaveLog("Gagal Menyimpan Data " + name);
            });
        });
    }
    ++passes_;  // counted from now: a routine's body starts at its first step
    StartCoroutine(LoadPass());
}

engine::Routine GPGSTest::LoadPass() {
    // Shared with the callbacks, which may set the flags after Load has returned. One record that
    // did not come from the cloud makes the final message a failure, even though Load then falls
    // back to the record's own Load.
    auto allLoaded = std::make_shared<bool>(true);
    for (const auto& record : DATA->Datas) {
        auto done = std::make_shared<bool>(false);
        Load(*record, [done, allLoaded](bool gotCloudData) {
            if (!gotCloudData) *allLoaded = false;
            *done = true;
        });
        while (!*done) co_yield nullptr;
        co_yield engine::WaitForSeconds{1.0f};
    }
    LoadLog(*allLoaded ? "Berhasil Memuat Data." : "Gagal Memuat Data.");
    if (MoneyInput)
        MoneyInput->SetTextWithoutNotify(std::to_string(DATA->GetData<Solvane::Data::CurrencyData>().Money));
    if (UserNameInput) UserNameInput->SetTextWithoutNotify(DATA->GetData<Solvane::Data::UserData>().PlayerName);
    // Balances the increment in LoadData, once every record has been answered.
    --passes_;
}

// Fills one record from its cloud snapshot, or through Data.Load() when any step fails. onLoaded
// may be empty and gets true only for cloud data. Data is captured by reference, so the record has
// to stay in place until the answer.
void GPGSTest::Load(BaseData& Data, std::function<void(bool)> onLoaded) {
    auto answer = [onLoaded](bool ok) {
        if (onLoaded) onLoaded(ok);
    };
    // A record already on its way in or out is not asked for twice; the pass goes on.
    if (InFlight(Data.Key)) return answer(false);
    LoadLog("Memuat Data " + Data.Name + " . . .");
    AddLoad(Data.Key);
    engine::Log::Info("Loading " + Data.Name + "'s Data");
    auto games = engine::platform::Platform::Current().savedGames;
    const std::string key = Data.Key, name = Data.Name;
    std::weak_ptr<bool> alive = alive_;
    // The common end of every failure after the key was listed. The answer goes out while the key
    // is still in Loads, so asking for the same record from inside onLoaded is refused.
    auto failed = [this, &Data, answer, key, name] {
        Data.Load();
        answer(false);
        LoadLog("Data " + name + " Gagal Dimuat.");
        RemoveLoad(key);
    };
    if (!games) return failed();
    // The callback keeps a copy of games, since it needs the service again for Read once the
    // snapshot is open.
    games->Open(
        key, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
        [this, alive, games, &Data, answer, failed, key, name](RequestStatus status, const SnapshotMetadata& meta) {
            if (alive.expired()) return;
            if (status != RequestStatus::Success) return failed();
            games->Read(meta, [this, alive, &Data, answer, failed, key, name](RequestStatus read, const Bytes& bytes) {
                if (alive.expired()) return;
                const std::string text(bytes.begin(), bytes.end());
                // A snapshot without bytes, such as one never written, counts as a failure, so the
                // record takes the fallback and an empty text never reaches FromJson.
                if (read != RequestStatus::Success || bytes.empty()) return failed();
                if (auto status2 = Data.FromJson(text); !status2) {
                    engine::Log::Warning("Snapshot " + key + " cannot be read: " + status2.ToString());
                    return failed();
                }
                answer(true);
                LoadLog("Data " + name + " Dimuat.");
                RemoveLoad(key);
            });
        });
}

// Writes one record to its cloud snapshot: open, then commit. It needs a signed-in player and a
// record that is not under way; otherwise it answers false at once and leaves both log and lists
// alone.
void GPGSTest::Save(BaseData& Data, std::function<void(bool)> OnCompleted) {
    auto answer = [OnCompleted](bool ok) {
        if (OnCompleted) OnCompleted(ok);
    };
    auto& platform = engine::platform::Platform::Current();
    if (InFlight(Data.Key) || !platform.signIn || !platform.signIn->IsAuthenticated()) return answer(false);
    SaveLog("Menyimpan Data " + Data.Name);
    AddSave(Data.Key);
    engine::Log::Info("Saving " + Data.Name + "'s Data");
    auto games = platform.savedGames;
    const std::string key = Data.Key, name = Data.Name;
    auto failed = [this, answer, key, name] {
        SaveLog("Gagal Menyimpan Data " + name + "!");
        answer(false);
        RemoveSave(key);
    };
    if (!games) return failed();
    // The JSON as UTF-8, byte for byte: names and texts beyond ASCII come back as they went.
    const std::string json = Data.ToJson();
    std::weak_ptr<bool> alive = alive_;
    // The callbacks carry the JSON made above, not the record. Changes made to the record while
    // the snapshot opens are therefore not in this save.
    games->Open(
        key, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
        [this, alive, games, answer, failed, key, name, json](RequestStatus status, const SnapshotMetadata& meta) {
            if (alive.expired()) return;
            if (status != RequestStatus::Success) return failed();
            SnapshotMetadataChange change;
            change.description = "Save " + griya::tools::LocalDateTime();
            // Conflicts are settled by the longest playtime, so the opened snapshot's figure is
            // carried over; a smaller one could make this commit lose to older data.
            change.totalPlayedSeconds = meta.totalPlayedSeconds;
            change.generations = meta.generations;
            games->Commit(meta, change, Bytes(json.begin(), json.end()),
                          [this, alive, answer, key, name](RequestStatus committed, const SnapshotMetadata&) {
                              if (alive.expired()) return;
                              const bool ok = committed == RequestStatus::Success;
                              SaveLog((ok ? "Berhasil Menyimpan Data " : "Gagal Menyimpan Data ") + name + "!");
                              answer(ok);
                              RemoveSave(key);
                          });
        });
}

// Does nothing until LoadData has created the records, which waits for the sign-in answer.
void GPGSTest::SaveData() {
    if (!DATA) return;
    ++passes_;
    StartCoroutine(SavePass());
}

// Saves record by record with a one second pause after each. A record refused because it is
// already loading or saving makes the whole pass report failure.
engine::Routine GPGSTest::SavePass() {
    auto allSaved = std::make_shared<bool>(true);
    for (const auto& record : DATA->Datas) {
        auto done = std::make_shared<bool>(false);
        Save(*record, [done, allSaved](bool ok) {
            if (!ok) *allSaved = false;
            *done = true;
        });
        while (!*done) co_yield nullptr;
        co_yield engine::WaitForSeconds{1.0f};
    }
    SaveLog(*allSaved ? "Data Berhasil Disimpan" : "Gagal Menyimpan Data");
    --passes_;
}

// Leaves the work to DATA and is not counted in passes_, unlike SaveData.
void GPGSTest::SaveDataParrarel() {
    if (DATA) DATA->SaveAllData();
}

void GPGSTest::SetMoney(const std::string& Count) {
    if (!DATA) return;
    int32_t value = 0;
    const char* end = Count.data() + Count.size();
    const auto [ptr, ec] = std::from_chars(Count.data(), end, value);
    // The whole text must be one number that fits 32 bits: "-5" passes, while "12a" leaves ptr
    // short of the end, and "+5", an empty text and "3000000000" are refused. Money then keeps its
    // value and nothing is saved.
    if (ec != std::errc() || ptr != end || Count.empty()) {
        engine::Log::Error("SetMoney: \"" + Count + "\" is not a whole number");
        return;
    }
    auto& currency = DATA->GetData<Solvane::Data::CurrencyData>();
    currency.Money = value;
    currency.Save();
}

// The name is taken as typed, an empty one included, and the record is saved at once.
void GPGSTest::SetNickName(const std::string& Name) {
    if (!DATA) return;
    auto& user = DATA->GetData<Solvane::Data::UserData>();
    user.PlayerName = Name;
    user.Save();
}
