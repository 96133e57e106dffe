/*
 * Moves save records between the game and their snapshots along two paths that share the busy
 * lists Saves and Loads. After Init, announced records gather in wanted_, and the next finished
 * store passes them through CommitStored to Commit. At start-up LoadData runs LoadRoutine, which
 * gathers the snapshots one by one through ReadCloud and hands them to Choose, where records are
 * first changed. The path that loads fills cloudText_ and cloudGeneration_, and the path that
 * saves reads them to skip unchanged texts and to number new commits. Init must come first, since
 * it supplies DATA and the subscriptions.
 */
#include "state/startup/GooglePlayData.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "state/startup/RecordText.h"
#include "state/startup/RunMode.h"

GRIYA_COMPONENT(GooglePlayData);

using Solvane::Data::BaseData;
using Solvane::Data::GameData;
namespace platform = engine::platform;

// Keeps the list free of duplicates, so a key is either busy or not; there is no count of how many
// operations hold it.
void GooglePlayData::Add(std::vector<std::string>& list, const std::string& key) {
    if (!Contains(list, key)) list.push_back(key);
}
void GooglePlayData::Remove(std::vector<std::string>& list, const std::string& key) {
    list.erase(std::remove(list.begin(), list.end(), key), list.end());
}
bool GooglePlayData::Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

std::string GooglePlayData::Description() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &local);
    return std::string("Save ") + buf;
}

void GooglePlayData::Init(GameData* Data, LogSink OnLog) {
    engine::DontDestroyOnLoad(&gameObject());
    // Taken before the check below, so a repeated call with the same DATA still replaces the sink
    // while leaving the subscriptions alone.
    onLog = std::move(OnLog);
    if (Data == DATA) return;
    DATA = Data;
    Instance::Set(this);
    if (griya::state::GameRun::IsPhone() && DATA && !subscribed_) {
        subscribed_ = true;
        engine::Ref<GooglePlayData> self(this);
        // An announced record is committed once the store has taken it (with it, the rest
        // of its generation), reusing the text the store was given.
        savedListener_ = DATA->OnSavedGPGData.Add(this, [self](BaseData& record) {
            // A record announced several times before the next store is queued once, and is later
            // committed with the text it has at that time.
            if (self && std::find(self->wanted_.begin(), self->wanted_.end(), &record) == self->wanted_.end())
                self->wanted_.push_back(&record);
        });
        storedListener_ = GameData::OnSavesStored.Add(this, [self](const std::vector<BaseData*>& records, bool stored) {
            if (!self) return;
            // The stamps follow the store before any snapshot is committed: a stop between
            // the two leaves the local store the newer copy, as it is.
            if (stored && Stamps->Write && (!self->stamped_ || *self->stamped_ != GameData::Generations())) {
                // stamped_ moves on only when the write succeeds, so after a failed write the next
                // successful store tries again even if the generations have not changed since.
                if (Stamps->Write(GameData::Generations())) self->stamped_ = GameData::Generations();
            }
            self->CommitStored(records);
        });
    }
}

void GooglePlayData::OnDestroy() {
    // The hook has to run while both listeners are still attached, otherwise its last save would
    // not reach CommitStored. It is moved out and cleared before the call, so it cannot run a
    // second time if it leads back here.
    if (BeforeLeaving) {
        auto last = std::move(BeforeLeaving);
        BeforeLeaving = nullptr;
        last();
    }
    if (DATA && subscribed_) {
        DATA->OnSavedGPGData.Remove(savedListener_);
        GameData::OnSavesStored.Remove(storedListener_);
    }
    subscribed_ = false;
}

// Looks for the snapshot with the highest generation of its own and compares what it expects of
// the others with what they hold. Example: one store commits A and B as generation 7, so both
// should carry {A:7, B:7}. If only A's commit finished, B still holds 5 while A expects 7, and the
// result is false. With no generation above 0 there is nothing to compare, and the result is true.
bool GooglePlayData::Coherent(const std::map<std::string, std::map<std::string, int64_t>>& read) {
    auto own = [&read](const std::string& key) -> int64_t {
        auto it = read.find(key);
        if (it == read.end()) return 0;
        auto g = it->second.find(key);
        return g == it->second.end() ? 0 : g->second;
    };
    const std::map<std::string, int64_t>* newest = nullptr;
    int64_t best = 0;
    for (const auto& [key, gens] : read) {
        // On a tie the first key in map order stays the newest. Records sent by one CommitStored
        // call carry the same map, so either of them gives the same expectations.
        if (own(key) > best) {
            best = own(key);
            newest = &gens;
        }
    }
    if (!newest) return true;
    // Keys the newest snapshot names but that are absent from the map are skipped. Choose enters
    // only whole copies, so an empty or unreadable snapshot does not by itself make the others
    // count as cut off.
    for (const auto& [key, expected] : *newest)
        if (read.count(key) && own(key) != expected) return false;
    return true;
}

// 0 stands for a record without a known generation, the same value Coherent and Choose use for a
// missing entry.
int64_t GooglePlayData::GenerationOf(const std::string& key) const {
    const auto& gens = GameData::Generations();
    auto it = gens.find(key);
    return it == gens.end() ? 0 : it->second;
}

// What the snapshots hold now; a commit adds its own records' generations.
GooglePlayData::Generations GooglePlayData::CloudGenerations() const { return cloudGeneration_; }

// Takes the stored records out of wanted_ and commits those whose text differs from their
// snapshot. A record leaves wanted_ before the busy and connection checks, so one that is skipped
// there waits for its next announcement; cloudText_ still holds the old text then, so the change
// is still noticed.
void GooglePlayData::CommitStored(const std::vector<BaseData*>& records) {
    std::vector<BaseData*> todo;
    for (BaseData* r : records) {
        auto it = std::find(wanted_.begin(), wanted_.end(), r);
        if (it == wanted_.end()) continue;
        wanted_.erase(it);
        auto text = cloudText_.find(r->Key);
        if (text != cloudText_.end() && *text->second == r->SavedText()) continue;  // the snapshot holds it already
        if (Contains(Saves, r->Key) || Contains(Loads, r->Key)) continue;
        todo.push_back(r);
    }
    if (todo.empty()) return;
    auto& p = platform::Platform::Current();
    if (!p.savedGames || !p.reachability->IsReachable() || !p.signIn || !p.signIn->IsAuthenticated()) return;
    auto generations = CloudGenerations();
    // Two loops on purpose: the map must hold the new generation of every record in the batch
    // before the first commit copies it. With A and B stored as 8 and C's snapshot at 6, both
    // commits carry {A:8, B:8, C:6}. In a single loop A would go out expecting B's old generation,
    // and Coherent would report a finished batch as cut off.
    for (BaseData* r : todo) generations[r->Key] = GenerationOf(r->Key);
    for (BaseData* r : todo) Commit(r, r->SavedText(), generations, GenerationOf(r->Key), nullptr);
    if (auto& games = platform::Platform::Current().savedGames) games->Flush();
}

// Commits one record outside the store's own rhythm. A call made while the key is busy, or without
// connection or sign-in, returns without calling OnCompleted, so a caller must not wait for an
// answer in that case.
void GooglePlayData::Save(BaseData* Data, std::function<void(bool)> OnCompleted) {
    auto& p = platform::Platform::Current();
    const std::string key = Data->Key;
    if (Contains(Saves, key) || Contains(Loads, key)) return;
    if (!p.savedGames || !p.reachability->IsReachable() || !p.signIn || !p.signIn->IsAuthenticated()) return;
    // A text of its own (not the store's): a generation of its own too.
    const int64_t generation = GameData::Generation() + 1;
    GameData::SeeGeneration(generation);
    auto generations = CloudGenerations();
    generations[key] = generation;
    Commit(Data, EncodeRecord(*Data), std::move(generations), generation, std::move(OnCompleted));
    if (auto& games = platform::Platform::Current().savedGames) games->Flush();
}

// Opens the snapshot, then writes it from within the open's answer. The key stays in Saves until
// one of the two answers arrives, which keeps a second commit or a read of the same record out.
// Callers must have checked that savedGames is set and the key is free, because neither is tested
// here. The open's answer can be handled only once, as it moves the text and the generations out
// of its captures.
void GooglePlayData::Commit(BaseData* Data, std::string text, std::map<std::string, int64_t> generations,
                            int64_t generation, std::function<void(bool)> OnCompleted) {
    const std::string key = Data->Key;
    AddSave(key);
    engine::Ref<GooglePlayData> self(this);
    // The record stays alive for the whole run (records are made once), so it may be held.
    // The text is shared by the answers (the service may copy them), not copied with them.
    auto& games = platform::Platform::Current().savedGames;
    games->Open(
        key, platform::DataSource::ReadCacheOrNetwork, platform::ConflictResolution::UseLongestPlaytime,
        [self, key, text = std::make_shared<const std::string>(std::move(text)), generations = std::move(generations),
         generation, OnCompleted](platform::RequestStatus status, const platform::SnapshotMetadata& meta) mutable {
            if (!self) return;
            auto& g = platform::Platform::Current().savedGames;
            if (status != platform::RequestStatus::Success || !g) {
                if (OnCompleted) OnCompleted(false);
                self->RemoveSave(key);
                return;
            }
            double now = engine::Time::realtimeSinceStartup;
            auto it = self->lastCommitAt_.find(key);
            // The first commit of a key in this run counts the time since start-up, later ones the
            // time since the last success. Commits at 120 s and 300 s add 120 and 180. If the one
            // at 300 s fails, lastCommitAt_ stays at 120 and a commit at 400 s adds 280, so no
            // time is lost. The total matters because conflicts are settled by the longest
            // playtime.
            double since = it == self->lastCommitAt_.end() ? now : now - it->second;
            platform::SnapshotMetadataChange change{Description(), meta.totalPlayedSeconds + std::max(0.0, since),
                                                    std::move(generations)};
            platform::Bytes bytes(text->begin(), text->end());
            g->Commit(meta, change, std::move(bytes),
                      [self, key, now, generation, text = std::move(text), OnCompleted](
                          platform::RequestStatus s, const platform::SnapshotMetadata&) mutable {
                          if (!self) return;
                          bool ok = s == platform::RequestStatus::Success;
                          // These maps describe what the snapshot really holds, so they change
                          // only on success. After a failure the old text still differs from the
                          // record's, which lets a later announcement commit it, and other
                          // snapshots go on expecting the old generation.
                          if (ok) {
                              self->lastCommitAt_[key] = now;
                              self->cloudGeneration_[key] = generation;
                              self->cloudText_[key] = std::move(text);
                          }
                          // The key is released after the callback, so a Save of the same record
                          // from inside OnCompleted is still refused.
                          if (OnCompleted) OnCompleted(ok);
                          self->RemoveSave(key);
                      });
        });
}

// Ends in one of three ways. Without sign-in or a service it calls OnFailed and loads nothing
// itself. With a service that cannot work it loads the local store here and completes with false.
// Otherwise the routine runs and reports through one of the two callbacks. False in OnCompleted
// therefore means that some record was not held by its snapshot, not that the game has no data.
void GooglePlayData::LoadData(std::function<void(bool)> OnCompleted, std::function<void()> OnFailed,
                              std::function<void(float)> OnProgress) {
    auto& p = platform::Platform::Current();
    if (p.signIn && p.savedGames && p.signIn->IsAuthenticated()) {
        engine::Ref<GooglePlayData> self(this);
        auto done = [self, OnCompleted](bool allHeld) {
            if (!self) return;
            // A first start holds nothing to load: the bootstrap shows the new-game line.
            const bool newGame = self->DATA && self->newRecords_ == self->DATA->Datas.size();
            if (!newGame) self->Send(allHeld ? "Berhasil Memuat Data." : "Gagal Memuat Data.");
            if (OnCompleted) OnCompleted(allHeld);
        };
        // A service that cannot work at all (its folder cannot be made) has nothing to wait
        // for or ask about: the game goes on with the local save.
        if (std::string why; !p.savedGames->Available(&why)) {
            engine::Log::Error("The cloud copy cannot be used (" + why + "); the game continues with the local save");
            if (DATA) DATA->LoadAllData();
            if (OnProgress) OnProgress(1.0f);
            done(false);
            return;
        }
        StartCoroutine(LoadRoutine(done, OnFailed, OnProgress));
        return;
    }
    Send("Gagal Terhubung . . .");
    if (OnProgress) OnProgress(1.0f);
    if (OnFailed) OnFailed();
}

// The callbacks are taken by value because the routine outlives the call that started it;
// references would dangle after the first suspension.
engine::Routine GooglePlayData::LoadRoutine(std::function<void(bool)> done, std::function<void()> failed,
                                            std::function<void(float)> progress) {
    readGenerations_.clear();
    newRecords_ = 0;
    std::vector<BaseData*> records;
    if (DATA)
        for (const auto& r : DATA->Datas) records.push_back(r.get());
    std::map<std::string, CloudRead> cloud;
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        bool answered = false;
        bool stop = false;
        // Both callbacks write to locals of this routine through references, so the loop must not
        // move on before answered is set. An answer given during the call itself skips the wait.
        ReadCloud(
            records[i],
            [&answered, &cloud, key = records[i]->Key](CloudRead read) {
                cloud[key] = std::move(read);
                answered = true;
            },
            [&answered, &stop] {
                stop = true;
                answered = true;
            });
        while (!answered) co_yield nullptr;
        // Leaving here is possible at any record because the texts have only been checked so far.
        // Decoding waits for Choose, so a failure at the third record leaves the first two as they
        // were.
        if (stop) {
            // The service failed: the caller loads everything from the local store.
            if (failed) failed();
            co_return;
        }
        // With four records this reports 0.25, 0.5, 0.75 and 1, so progress is full before Choose
        // has run. An empty record list skips the loop and reports nothing.
        if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(count));
        co_yield engine::WaitForSeconds{1.0f};
    }
    const bool allHeld = Choose(records, cloud);
    if (done) done(allHeld);
}

// Calls either done or failed once the service has answered, and neither if this component is gone
// by then. A busy record counts as a failure, which ends the whole load pass. An empty or
// unreadable snapshot is an answer, not a failure, and is left to Choose.
void GooglePlayData::ReadCloud(BaseData* Data, std::function<void(CloudRead)> done, std::function<void()> failed) {
    const std::string key = Data->Key;
    const std::string name = Data->Name;
    if (Contains(Saves, key) || Contains(Loads, key)) {
        if (failed) failed();
        return;
    }
    Send("Memuat Data " + name + " . . .");
    AddLoad(key);
    auto& games = platform::Platform::Current().savedGames;
    engine::Ref<GooglePlayData> self(this);
    auto fail = [self, key, name, failed] {
        if (!self) return;
        self->Send("Data " + name + " Gagal Dimuat.");
        self->RemoveLoad(key);
        if (failed) failed();
    };
    auto answer = [self, key, name, done](CloudRead read) {
        if (!self) return;
        // No snapshot text and nothing kept locally: a new game's record, not a failed load.
        const bool fresh = read.kind == CloudRead::Kind::None && read.text.empty() &&
                           !(GameData::SaveMethod->HasData && GameData::SaveMethod->HasData(key));
        if (fresh) ++self->newRecords_;
        else self->Send("Data " + name + (read.kind == CloudRead::Kind::Whole ? " Dimuat." : " Gagal Dimuat."));
        // The key is released before the callback here, so done may start another operation on the
        // same record.
        self->RemoveLoad(key);
        if (done) done(std::move(read));
    };
    if (!games) return fail();
    games->Open(
        key, platform::DataSource::ReadCacheOrNetwork, platform::ConflictResolution::UseLongestPlaytime,
        [self, Data, key, fail, answer](platform::RequestStatus status, const platform::SnapshotMetadata& meta) {
            if (!self) return;
            if (status != platform::RequestStatus::Success) return fail();
            auto& g = platform::Platform::Current().savedGames;
            if (!g) return fail();
            // meta is captured by value, since the reference given to the open's answer need not
            // last until the read answers.
            g->Read(meta,
                    [self, Data, key, fail, answer, meta](platform::RequestStatus s, const platform::Bytes& bytes) {
                        if (!self) return;
                        if (s != platform::RequestStatus::Success) return fail();
                        CloudRead read;
                        read.meta = meta;
                        if (bytes.empty()) return answer(std::move(read));
                        // The snapshot holds UTF-8 text; one that does not read as the record
                        // is passed over for the local copy (and kept).
                        read.text.assign(bytes.begin(), bytes.end());
                        if (auto ok = Data->Readable(read.text); !ok) {
                            read.kind = CloudRead::Kind::Bad;
                            read.why = ok.message();
                        } else {
                            read.kind = CloudRead::Kind::Whole;
                        }
                        answer(std::move(read));
                    });
        });
}

void GooglePlayData::KeepAside(const std::string& key, const std::string& why, const platform::SnapshotMetadata& meta,
                               const std::string& text) {
    auto& games = platform::Platform::Current().savedGames;
    platform::SnapshotMetadataChange change{meta.description, meta.totalPlayedSeconds, meta.generations};
    if (!games || !games->KeepAside(key, why, change, platform::Bytes(text.begin(), text.end())))
        engine::Log::Error("A version of " + key + " (" + why + ") could not be kept aside");
}

// Works in two passes: the first collects the generations of all whole snapshots, the second
// settles each record. The order matters because coherence can be judged only over all of them,
// and because Save numbers its commits from GameData::Generation() + 1, so the generations found
// must be reported before play goes on.
bool GooglePlayData::Choose(const std::vector<BaseData*>& records, std::map<std::string, CloudRead>& cloud) {
    using Kind = CloudRead::Kind;
    for (const auto& [key, read] : cloud) {
        if (read.kind != Kind::Whole) continue;
        readGenerations_[key] = read.meta.generations;
        for (const auto& [k, gen] : read.meta.generations) GameData::SeeGeneration(gen);
    }
    // The last commits were cut off: the snapshots hold two saves. The local store holds
    // one whole save (it is written before the snapshots), so each record it holds comes
    // from it, and the next save makes the cloud copy whole again.
    const bool coherent = Coherent(readGenerations_);
    if (!coherent)
        engine::Log::Warning(
            "The cloud copy holds records of two saves; the records the local save holds come from it");
    // An absent value and an empty map differ: without stamps a whole, coherent cloud copy wins
    // over a differing local text, while with an empty map the local generation is 0 and the cloud
    // copy needs at least 1 to win.
    const std::optional<Generations> stamps = Stamps->Read ? Stamps->Read() : std::nullopt;
    if (stamps)
        for (const auto& [k, gen] : *stamps) GameData::SeeGeneration(gen);
    auto& store = *GameData::SaveMethod;
    bool allHeld = true;
    for (BaseData* r : records) {
        const std::string& key = r->Key;
        CloudRead& c = cloud[key];
        if (c.kind != Kind::Whole) allHeld = false;
        std::optional<std::string> local;
        // The Load hook throws when the store cannot be read. Caught here, that costs only this
        // record its local text, and a whole snapshot can still fill it.
        try {
            if (store.HasData && store.Load && store.HasData(key)) local = store.Load(key);
        } catch (const std::exception& ex) {
            engine::Log::Error("The local text of " + key + " cannot be read: " + ex.what());
        }
        // Equal texts need no second check, because a Whole snapshot has already been found
        // readable.
        const bool same = local && c.kind == Kind::Whole && *local == c.text;
        std::string localWhy;
        bool localOk = false;
        if (local && !same) {
            auto ok = r->Readable(*local);
            localOk = static_cast<bool>(ok);
            if (!ok) localWhy = ok.message();
        }
        localOk = localOk || same;
        const auto own = c.meta.generations.find(key);
        const int64_t cloudGen = own == c.meta.generations.end() ? 0 : own->second;
        int64_t localGen = 0;
        if (stamps)
            if (auto it = stamps->find(key); it != stamps->end()) localGen = it->second;
        // With both copies readable and different, cloud 9 against local 7 takes the cloud, while
        // 7 against 7 stays local, as does 9 against 7 when the snapshots are not coherent.
        // Without a readable local text a whole snapshot is taken even if incoherent, since the
        // alternative is new-game values.
        bool takeCloud = false;
        if (c.kind == Kind::Whole && localOk && !same) {
            // A whole cloud copy is newer when it comes from a later save than the local one
            // (another device); unknown local generations leave it newer, as it always was.
            takeCloud = coherent && (!stamps || cloudGen > localGen);
        } else if (c.kind == Kind::Whole && !local) {
            takeCloud = true;
        } else if (c.kind == Kind::Whole && !localOk) {
            takeCloud = true;
        }
        if (c.kind == Kind::Bad) {
            engine::Log::Error("The cloud copy of \"" + r->Name + "\" (" + key + ") cannot be read (" + c.why +
                               "); it is kept aside");
            KeepAside(key, "unreadable", c.meta, c.text);
        }
        if (takeCloud) {
            // On failure the local copy is loaded and cloudText_ is left unset, so the record's
            // next announced save is committed whatever its text.
            if (auto read = DecodeRecord(c.text, *r); !read) {  // checked above; a decoder that changed its mind
                engine::Log::Error("Snapshot " + key + " unreadable: " + read.message());
                r->Load();
                continue;
            }
            if (local && localOk) KeepAside(key, "local", {}, *local);
            // The local text is not read on this path; one that is damaged is still kept
            // aside by the next save instead of being lost under it.
            r->CheckStoredText();
            cloudText_[key] = std::make_shared<const std::string>(c.text);
            cloudGeneration_[key] = cloudGen;
            GameData::SetGeneration(key, cloudGen);
            loadedFromCloud_ = true;
            continue;
        }
        if (c.kind == Kind::Whole && !same) {
            engine::Log::Warning("The cloud copy of " + key + " is older than the local one; it is kept aside");
            KeepAside(key, "lost", c.meta, c.text);
        }
        // Recorded even when the local copy was chosen: its text then differs from cloudText_, so
        // the next announced save replaces the snapshot. When both are equal, that commit is
        // skipped until the record changes.
        if (c.kind == Kind::Whole) {
            cloudText_[key] = std::make_shared<const std::string>(c.text);
            cloudGeneration_[key] = cloudGen;
        }
        // An unreadable local text is logged and kept for the next save to put aside.
        const bool fromLocal = r->Load() && local && localOk;
        // Equal texts take the snapshot's generation, which also covers stamps that are missing or
        // behind. Otherwise the record keeps the local one.
        if (fromLocal) GameData::SetGeneration(key, same ? cloudGen : localGen);
        // A record with neither a local text nor an unreadable snapshot is simply new, so its
        // new-game values are not logged as an error.
        if (!fromLocal && (local || c.kind == Kind::Bad))
            engine::Log::Error("\"" + r->Name + "\" (" + key + ") has no readable copy" +
                               (localWhy.empty() ? std::string() : " (" + localWhy + ")") +
                               "; it starts from its new-game values");
        if (!same) allHeld = false;
    }
    return allHeld;
}
