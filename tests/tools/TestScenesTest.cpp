// The test scenes and editor aids: the cloud-save scene over the saved games (offline, with a
// damaged snapshot, refused requests, the money field), the sign-in scene and its saved-game
// picker, the object switcher and the rubbish scatterer.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/GameData.h"
#include "engine/base/Frame.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/LocalSavedGames.h"
#include "engine/platform/SnapshotListing.h"
#include "engine/ui/SavedGamePicker.h"
#include "state/data/CurrencyData.h"
#include "state/data/UserData.h"
#include "tests/state/StateFixture.h"
#include "tools/aids/TrashRandomizer.h"
#include "tools/aids/belurTester.h"
#include "tools/testscenes/GPGSTest.h"
#include "tools/testscenes/GPGSTest2.h"

namespace griya::test {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::platform::SignInStatus;
using Solvane::Data::CurrencyData;
using Solvane::Data::UserData;

// The cloud-save scene as --scene GPGSTest starts it: no start-up ran before it.
struct CloudScene {
    // Order matters here: the sign-in result and whatever prepare puts into the stores must be in
    // place before the scene is built, because its first load pass starts on its own. The checks
    // are EXPECT, as gtest's ASSERT macros return and cannot be used in a constructor.
    explicit CloudScene(SignInStatus signIn, const std::function<void(StateFixture&)>& prepare = {}) {
        f.signIn->silentResult = signIn;
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        // Capturing starts before the build, so messages of the first pass can be searched later.
        engine::Log::StartCapture();
        if (prepare) prepare(f);
        std::string error;
        EXPECT_TRUE(engine::content::BuildScene("GPGSTest", error)) << error;
        scene = engine::Runtime::Current().FindObjectOfType<GPGSTest>();
        EXPECT_TRUE(scene);
        f.h.Step(1);
        Settle();
    }
    // Until no pass runs (each record waits a second of game time after its answer).
    void Settle() {
        // The condition is polled as game time runs, which makes it the place to sample the load
        // message. DATA is checked first because the scene may not have made it yet; 30 seconds of
        // game time is the limit.
        EXPECT_TRUE(f.h.RunUntilGameTime(
            [this] {
                Note();
                return scene->DATA && !scene->Busy();
            },
            30.0f));
        // Lets the pass put up its closing message before the last sample is taken.
        f.h.Step(2);
        Note();
    }
    // Every load message shown, in order.
    void Note() {
        // Only a change is recorded, so a message standing for many frames counts once, while one
        // that returns after another is listed again. A message replaced between two samples is
        // not seen.
        if (scene && scene->LoadText && (loadTexts.empty() || loadTexts.back() != scene->LoadText->text))
            loadTexts.push_back(scene->LoadText->text);
    }
    // Asks whether a text appeared at some point; Shown gives only what stands there now.
    bool WasShown(const std::string& text) const {
        return std::find(loadTexts.begin(), loadTexts.end(), text) != loadTexts.end();
    }
    std::vector<std::string> loadTexts;
    std::string Shown(const engine::Ref<engine::ui::Text>& t) const { return t ? t->text : "(none)"; }
    StateFixture f;
    // Found in the running scene and not owned; stays null when the scene has no such object.
    GPGSTest* scene = nullptr;
};

TEST(GPGSTest, OfflineEveryRecordFallsBackToTheLocalStoreAndThePassEnds) {
    CloudScene s(SignInStatus::Failed, [](StateFixture& f) {
        // Only Currency has a local copy. The other records have neither a cloud answer nor a
        // local one, and the pass must still get through them.
        f.store->Set("Currency", R"({"Money":1234})");
        for (const char* key : {"Rezar", "Inventory", "Currency", "MissionData", "User", "Other", "Kavling"})
            f.games->failOpen.insert(key);
    });
    ASSERT_TRUE(s.scene->DATA);
    EXPECT_EQ(s.scene->DATA->Datas.size(), 7u) << "the records the start-up makes";
    for (const auto& r : s.scene->DATA->Datas) {
        EXPECT_TRUE(s.f.h.LogContains("Loading " + r->Name + "'s Data")) << r->Key;
        EXPECT_TRUE(s.WasShown("Data " + r->Name + " Gagal Dimuat.")) << r->Key;
    }
    // The closing message replaces the ones of the single records, which is why those are looked
    // up in the recorded list.
    EXPECT_EQ(s.Shown(s.scene->LoadText), "Gagal Memuat Data.");
    EXPECT_EQ(s.scene->DATA->GetData<CurrencyData>().Money, 1234) << "from the local store";
    // The value goes from the local store into the record and from there into the field.
    EXPECT_EQ(s.scene->MoneyInput->text(), "1234");
    // A key left in Loads would make later loads and saves of that record answer false.
    EXPECT_TRUE(s.scene->Loads.empty());
    EXPECT_FALSE(s.f.h.LogContains("Logged In!"));
}

TEST(GPGSTest, ASnapshotThatDoesNotDecodeIsAFailedReadAndTheOthersLoad) {
    CloudScene s(SignInStatus::Success, [](StateFixture& f) {
        f.store->Set("Currency", R"({"Money":55})");
        // This snapshot opens normally and breaks only when its JSON is parsed. The record then
        // takes 55 from the local store, as it would after a failed open.
        f.games->Put("Currency", "{\"Money\": not a number");
        f.games->Put("User", R"({"PlayerName":"Bêni"})");
    });
    EXPECT_EQ(s.scene->DATA->GetData<CurrencyData>().Money, 55);
    EXPECT_EQ(s.scene->DATA->GetData<UserData>().PlayerName, "Bêni");
    EXPECT_TRUE(s.WasShown("Data " + s.scene->DATA->GetData<UserData>().Name + " Dimuat."));
    EXPECT_EQ(s.scene->UserNameInput->text(), "Bêni");
    // One failed record decides the closing message, even though User was loaded from the cloud.
    EXPECT_EQ(s.Shown(s.scene->LoadText), "Gagal Memuat Data.");
}

TEST(GPGSTest, RequestsThatCannotRunAnswerFalseAtOnce) {
    CloudScene s(SignInStatus::Success);
    auto& user = s.scene->DATA->GetData<UserData>();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool save;
    };
    // AddLoad and AddSave only mark the record as busy; no real request runs. That holds each
    // state still for as long as the case needs it.
    const Case cases[] = {
        {"a load while the record loads", [&] { s.scene->AddLoad(user.Key); }, false},
        {"a load while the record saves", [&] { s.scene->AddSave(user.Key); }, false},
        {"a save while the record loads", [&] { s.scene->AddLoad(user.Key); }, true},
        {"a save while signed out", [&] { s.f.signIn->authenticated = false; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        // Stays empty until the callback runs, so a request that never answers fails the check
        // just as a wrong answer does. No frame is stepped in between: the refusal has to come
        // inside the call.
        std::optional<bool> answer;
        if (c.save) s.scene->Save(user, [&](bool ok) { answer = ok; });
        else s.scene->Load(user, [&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, false);
        // Both marks are removed and the sign-in restored whatever the case set, since the next
        // case uses the same scene and record.
        s.scene->RemoveLoad(user.Key);
        s.scene->RemoveSave(user.Key);
        s.f.signIn->authenticated = true;
    }
    // Two saves asked in one frame: the second is refused, the first goes through.
    std::vector<bool> answers;
    s.scene->Save(user, [&](bool ok) { answers.push_back(ok); });
    s.scene->Save(user, [&](bool ok) { answers.push_back(ok); });
    s.f.h.Step(3);
    // The order shows the timing: the second request is refused inside its own call, while the
    // first succeeds some frames later. So false comes before true although it was asked for last.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(GPGSTest, TheMoneyFieldTakesWholeNumbersAndSavesThroughTheCloud) {
    CloudScene s(SignInStatus::Success);
    auto& currency = s.scene->DATA->GetData<CurrencyData>();
    const int64_t before = currency.Money;
    // 3000000000 consists of digits but is above 2147483647, the largest signed 32-bit number, and
    // is refused like the texts. Neither a fraction nor trailing letters are cut off to rescue the
    // number in front.
    for (const char* bad : {"abc", "12a", "", "3000000000", "1.5"}) {
        SCOPED_TRACE(bad);
        s.scene->SetMoney(bad);
        EXPECT_EQ(currency.Money, before);
        EXPECT_TRUE(s.f.h.LogContains("is not a whole number"));
    }
    // Refused input must not start a save either, not even one of the old amount.
    EXPECT_TRUE(s.f.games->committed.empty());
    s.scene->MoneyInput->SetText("250000");
    // Raises the field's end-edit event by hand with the same text, so the path tested runs from
    // the field's listener to the stored snapshot.
    s.scene->MoneyInput->onEndEdit.Invoke("250000");
    s.f.h.Step(3);
    EXPECT_EQ(currency.Money, 250000);
    EXPECT_NE(s.f.games->Text("Currency").find("\"Money\":250000"), std::string::npos);
    EXPECT_EQ(s.Shown(s.scene->SaveText), "Berhasil Menyimpan Data " + currency.Name + "!");
    // The nickname takes the same way into the cloud, but into the User record.
    s.scene->SetNickName("Sari Dewi");
    s.f.h.Step(3);
    EXPECT_NE(s.f.games->Text("User").find("Sari Dewi"), std::string::npos);
}

TEST(GPGSTest, TheSavePassSavesEachRecordAndSaysWhetherAllWent) {
    CloudScene s(SignInStatus::Success);
    s.scene->SaveButton->onClick.Invoke();
    s.Settle();
    EXPECT_EQ(s.Shown(s.scene->SaveText), "Data Berhasil Disimpan");
    // One commit for each of the seven records.
    EXPECT_EQ(s.f.games->committed.size(), 7u);
    // rfind with position 0 looks only at the start, so this asks for a description that begins
    // with "Save ".
    EXPECT_EQ(s.f.games->snapshots["Other"].meta.description.rfind("Save ", 0), 0u);
    // One commit is made to fail from here on, also for the parallel save below. The pass still
    // has to finish, and a single failure turns its message.
    s.f.games->failCommit.insert("Inventory");
    s.scene->SaveData();
    s.Settle();
    EXPECT_EQ(s.Shown(s.scene->SaveText), "Gagal Menyimpan Data");
    // Emptied so that the last check counts the parallel save alone.
    s.f.games->committed.clear();
    s.scene->SaveParallelButton->onClick.Invoke();
    // Three frames without Settle: the records are saved side by side, so the second of waiting
    // per record in the ordinary pass does not apply.
    s.f.h.Step(3);
    // Six is seven less Inventory, whose commit still fails.
    EXPECT_GE(s.f.games->committed.size(), 6u) << "every cloud-marked record at once";
}

// A sign-in that answers when the test says.
class PendingSignIn : public engine::platform::ISignIn {
public:
    // Stays false even after a successful answer; the scene has to go by the status passed to the
    // callback.
    bool IsAuthenticated() const override { return false; }
    void Authenticate(Callback done) override { pending = std::move(done); }
    void ManuallyAuthenticate(Callback done) override { pending = std::move(done); }
    std::string PlayerId() const override { return ""; }
    // Holds the latest callback from either kind of request; the test calls it to choose both the
    // moment and the result.
    Callback pending;
};

TEST(GPGSTest2, SignsInPushesAThrowAwaySaveAndListsFiveSavedGames) {
    StateFixture f;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("griya-gpgstest2-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    // Real files on disk, so that the listing and the deletion below can be checked in the folder.
    auto local = std::make_shared<engine::platform::LocalSavedGames>(folder);
    auto signIn = std::make_shared<PendingSignIn>();
    engine::platform::Platform p;
    p.savedGames = local;
    p.signIn = signIn;
    // Installed before the scene is built, since the scene asks for a sign-in during its first
    // frame.
    engine::platform::Platform::Install(p);
    engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(engine::content::BuildScene("GPGSTest2", error)) << error;
    f.h.Step(1);
    auto* scene = engine::Runtime::Current().FindObjectOfType<GPGSTest2>();
    // A pending callback proves that the scene asked; without the check the call below would throw
    // on an empty function.
    ASSERT_TRUE(scene && signIn->pending);
    EXPECT_EQ(scene->MessageText->text, "Authenticating . . .");
    signIn->pending(SignInStatus::Failed);
    EXPECT_EQ(scene->MessageText->text, "Authentication Failed");
    // The callback was already answered with a failure, so the success goes straight to the
    // handler.
    scene->ProcessAuthentication(SignInStatus::Success);
    EXPECT_EQ(scene->MessageText->text, "Authenticated");

    // Seven pushes exceed the five entries the picker shows. The checks below ask for at least one
    // listed game and for the smaller of five and the number listed, so they also hold if pushes
    // share a name.
    for (int i = 0; i < 7; ++i) {
        scene->PushButton->onClick.Invoke();
        f.h.Step(2);
        EXPECT_EQ(scene->MessageText->text, "Success");
    }
    std::vector<engine::platform::SnapshotMetadata> listed;
    ASSERT_TRUE(engine::platform::ListLocalSnapshots(*local, listed, nullptr));
    ASSERT_GE(listed.size(), 1u);
    for (const auto& m : listed) {
        EXPECT_EQ(m.name.rfind("User", 0), 0u);
        EXPECT_EQ(m.description.rfind("Save", 0), 0u);
    }
    scene->SavedGamesButton->onClick.Invoke();
    f.h.Step(1);
    auto& picker = engine::ui::SavedGamePicker::Current();
    ASSERT_TRUE(picker.IsShown());
    EXPECT_EQ(picker.Title(), "Select saved game");
    EXPECT_EQ(picker.Entries().size(), std::min<size_t>(5, listed.size()));
    EXPECT_FALSE(picker.AllowCreate());
    EXPECT_TRUE(picker.AllowDelete());
    // A copy, because the deletion may change the list that the entry belongs to.
    const std::string gone = picker.Entries().front().name;
    picker.OnDelete(gone);
    EXPECT_FALSE(std::filesystem::exists(folder / (gone + ".snap")));
    EXPECT_FALSE(std::filesystem::is_empty(local->AsideFolder())) << "a deleted saved game is kept aside";
    picker.Close();
    EXPECT_FALSE(picker.IsShown());
    std::filesystem::remove_all(folder);
}

TEST(belurTester, DigitKeysShowTheObjectAtThatPosition) {
    Harness h;
    auto* switcher = engine::NewGameObject("Switcher");
    auto& tester = switcher->AddComponent<belurTester>();
    std::vector<engine::GameObject*> objects;
    for (const char* name : {"A", "B", "C"}) {
        objects.push_back(engine::NewGameObject(name));
        // The position in this list decides the key: key 2 shows the object at index 1 and hides
        // the others.
        tester.Objects.emplace_back(objects.back());
    }
    h.Step(1);
    // One frame with the key down and one with it up, so each press is seen as a new one.
    auto press = [&](engine::Key k) {
        engine::Input::Current().QueueKey(k, true);
        h.Step(1);
        engine::Input::Current().QueueKey(k, false);
        h.Step(1);
    };
    press(engine::Key::Alpha2);
    EXPECT_EQ((std::vector<bool>{objects[0]->activeSelf(), objects[1]->activeSelf(), objects[2]->activeSelf()}),
              (std::vector<bool>{false, true, false}));
    // Key 4 would be index 3 in a list of three. The second object must stay visible, so the range
    // has to be checked before anything is hidden.
    press(engine::Key::Alpha4);
    EXPECT_EQ((std::vector<bool>{objects[0]->activeSelf(), objects[1]->activeSelf(), objects[2]->activeSelf()}),
              (std::vector<bool>{false, true, false}))
        << "no fourth object: nothing changes";
}

TEST(TrashRandomizer, ShowsThreeToSevenOfTenEachInsideTheBox) {
    Harness h(77);
    auto* group = engine::NewGameObject("Rubbish");
    // Moved off the origin so that mixing up local and world positions puts the pieces outside the
    // box.
    group->transform().SetLocalPosition(Vec3(10.0f, 0.0f, -4.0f));
    auto& scatter = group->AddComponent<TrashRandomizer>();
    scatter.BoundsCenter = Vec3(0.0f, 0.5f, 0.0f);
    scatter.BoundsSize = Vec3(4.0f, 1.0f, 4.0f);
    for (int i = 0; i < 10; ++i) {
        auto* piece = engine::NewGameObject("Sampah", &group->transform());
        auto& box = piece->AddComponent<engine::BoxCollider>();
        // Half of the height 0.4 equals the centre's 0.2, so the box stands on the piece's own
        // origin and reaches from 0 to 0.4.
        box.size = Vec3(0.5f, 0.4f, 0.5f);
        box.center = Vec3(0.0f, 0.2f, 0.0f);
        box.isTrigger = true;
    }
    h.Step(1);
    // The scatter box is given relative to the group; adding the group's position gives x from 8
    // to 12, y from 0 to 1 and z from -6 to -2.
    const engine::Bounds world(Vec3(10.0f, 0.5f, -4.0f), Vec3(4.0f, 1.0f, 4.0f));
    std::set<int> counts;
    // The scatter is random, so one round would prove little; the limits have to hold in all
    // forty.
    for (int round = 0; round < 40; ++round) {
        scatter.Scramble();
        int shown = 0;
        for (int i = 0; i < 10; ++i) {
            auto& piece = group->transform().GetChild(i)->gameObject();
            if (!piece.activeSelf()) continue;
            ++shown;
            const auto* box = piece.GetComponent<engine::BoxCollider>();
            // The corners go through the piece's full world matrix, so a rotation that pushes one
            // of them over the edge is noticed too.
            const Mat4 m = piece.transform().localToWorldMatrix();
            // The three bits of c pick the side on x, y and z. With c = 5 that is plus, minus,
            // plus, giving the local corner (0.25, 0, 0.25).
            for (int c = 0; c < 8; ++c) {
                const Vec3 corner =
                    box->center + box->size * 0.5f * Vec3(c & 1 ? 1.f : -1.f, c & 2 ? 1.f : -1.f, c & 4 ? 1.f : -1.f);
                const Vec3 w = Vec3(m * glm::vec4(corner, 1.0f));
                // The margin of 0.0001 allows for rounding in the matrix product, since a piece
                // may lie right against an edge.
                EXPECT_TRUE(w.x >= world.min().x - 1e-4f && w.x <= world.max().x + 1e-4f &&
                            w.z >= world.min().z - 1e-4f && w.z <= world.max().z + 1e-4f &&
                            w.y >= world.min().y - 1e-4f && w.y <= world.max().y + 1e-4f)
                    << "round " << round << " piece " << i;
            }
        }
        EXPECT_GE(shown, 3);
        EXPECT_LE(shown, 7);
        counts.insert(shown);
    }
    // Five counts are possible, from 3 to 7; seeing three of them rules out a fixed number.
    EXPECT_GE(counts.size(), 3u) << "the count varies";
    int active = 0;
    // Counted before the deletion, which has to leave exactly these.
    for (int i = 0; i < 10; ++i) active += group->transform().GetChild(i)->gameObject().activeSelf() ? 1 : 0;
    scatter.DeleteInactiveChilds();
    // No frame is stepped first, so the hidden children must leave the group within the call
    // itself.
    EXPECT_EQ(group->transform().childCount(), active);
    for (int i = 0; i < group->transform().childCount(); ++i)
        EXPECT_TRUE(group->transform().GetChild(i)->gameObject().activeSelf());
}

TEST(TrashRandomizer, InsideMeansEveryCornerAndTouchingTheEdgeCounts) {
    // Bounds takes a centre and a full size, so this box runs from -1 to 1 on each axis.
    const engine::Bounds big(Vec3(0.0f), Vec3(2.0f));
    struct Case {
        const char* what;
        engine::Bounds small;
        bool inside;
    };
    // At centre 0.5 a box of size 1 ends at x = 1, on the edge, and is inside. At 0.6 it ends at
    // 1.1 and is out, although its other side is well within. The box of size 2.5 reaches 1.25
    // both ways.
    const Case cases[] = {
        {"well inside", engine::Bounds(Vec3(0.0f), Vec3(1.0f)), true},
        {"touching an edge", engine::Bounds(Vec3(0.5f, 0.0f, 0.0f), Vec3(1.0f)), true},
        {"the same box", big, true},
        {"one side out", engine::Bounds(Vec3(0.6f, 0.0f, 0.0f), Vec3(1.0f)), false},
        {"bigger", engine::Bounds(Vec3(0.0f), Vec3(2.5f)), false},
    };
    for (const auto& c : cases) EXPECT_EQ(TrashRandomizer::IsCompletelyInside(c.small, big), c.inside) << c.what;
}

}  // namespace
}  // namespace griya::test
