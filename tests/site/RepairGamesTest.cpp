// The pipe and wire repair games in the gameplay scene: taps and turns, the win test and its
// fix callback, level copies, wire drags onto sockets through the UI's drag events.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/core/Instance.h"
#include "engine/base/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "site/repair/Pipe.h"
#include "site/repair/PipeGameManager.h"
#include "site/repair/WireMatchManager.h"
#include "tests/state/storage/StorageFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/UiDriver.h"

namespace griya::test {
namespace {

using engine::ui::IsShownPath;

// Counts what hangs under the level parent. The tests run a frame before they call it, so that a
// removed level is gone from the count.
int LevelCopies(PipeGameManager& game) { return game.levelParent->childCount(); }

// Taps a piece and lets its turn finish.
void Tap(GameScene& g, Pipe& pipe) {
    // The turn takes 0.25 s and a tap during it is ignored. Without the 30 frames that follow, a
    // loop of taps would lose most of them.
    pipe.Rotate();
    g.f.h.Step(30);
}

// The pointers belong to the current level and must be fetched again after StartGame or a close,
// which remove that level.
std::vector<Pipe*> Pieces(PipeGameManager& game) {
    std::vector<Pipe*> out;
    for (auto& p : game.currentLevel->Pipes) out.push_back(p.get());
    return out;
}

TEST(PipeGame, SolvingCallsTheFixOnceAndEveryCheckAfterRaisesWin) {
    GameScene g;
    auto* game = PipeGameManager::instance();
    ASSERT_NE(game, nullptr);
    int fixes = 0, wins = 0, starts = 0;
    game->OnWin.Add([&] { ++wins; });
    game->OnStart.Add([&] { ++starts; });
    game->StartGame([&] { ++fixes; });
    g.f.h.Step(1);
    EXPECT_TRUE(IsShownPath("Canvas/PipeGame/Panel"));
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(game->currentLevel);
    EXPECT_FALSE(game->AreAllPipesCorrect()) << "a level starts scrambled";

    // Tap every wrong piece round until it lies right; the fix comes at the last needed tap.
    Pipe* last = nullptr;
    // Picks the last wrong piece in the list. Solving it after all the others means that no
    // earlier tap can complete the level, so the moment of the fix is known.
    for (Pipe* p : Pieces(*game))
        if (!p->IsCorrectlyRotated()) last = p;
    ASSERT_NE(last, nullptr);
    for (Pipe* p : Pieces(*game)) {
        if (p == last) continue;
        while (!p->IsCorrectlyRotated()) Tap(g, *p);
    }
    EXPECT_EQ(fixes, 0);
    while (!last->IsCorrectlyRotated()) {
        last->Rotate();
        // Rotate changes the logical angle and runs the win test before it returns; only the drawn
        // angle follows over the next frames. That is why the fix is expected here, before any
        // Step.
        if (last->IsCorrectlyRotated()) {
            EXPECT_EQ(fixes, 1) << "the win test sees the new angle before the turn is drawn";
            EXPECT_TRUE(last->isRotating);
        }
        g.f.h.Step(30);
    }
    EXPECT_EQ(wins, 1);
    // A piece that is right at every angle keeps the level solved: win again, no second fix.
    Pipe* always = nullptr;
    // Four correct angles cover every quarter turn, so tapping such a piece can never break the
    // solution.
    for (Pipe* p : Pieces(*game))
        if (p->CorrectRotations.size() == 4) always = p;
    ASSERT_NE(always, nullptr) << "the authored levels hold a decoy piece";
    // The fix callback is used up by the first win of a started game, while OnWin is raised by
    // each check that finds the level solved.
    Tap(g, *always);
    EXPECT_EQ(fixes, 1);
    EXPECT_EQ(wins, 2);
}

TEST(PipeGame, ATapDuringATurnIsIgnoredAndTheTurnEndsOnTheTarget) {
    GameScene g;
    auto* game = PipeGameManager::instance();
    game->StartGame({});
    g.f.h.Step(1);
    Pipe* p = Pieces(*game).front();
    const float before = p->currentRotation;
    p->Rotate();
    p->Rotate();
    // The logical angle stays within 0 to 360: from 270, a tap leads to 0 and not to 360.
    EXPECT_EQ(p->currentRotation, std::fmod(before + 90.0f, 360.0f)) << "advanced once, not twice";
    g.f.h.Step(5);
    EXPECT_TRUE(p->isRotating) << "0.25 s is longer than five frames";
    g.f.h.Step(20);
    EXPECT_FALSE(p->isRotating);
    // The drawn angle runs the opposite way to the logical one, as a clockwise turn is negative.
    // Adding 720 keeps the value positive, since fmod keeps the sign of its first argument: a
    // drawn -90 gives 810, which comes down to 90.
    EXPECT_NEAR(std::fmod(-p->ShownAngle() + 720.0f, 360.0f), p->currentRotation, 0.01f);
}

TEST(PipeGame, CorrectAnglesCountByTheirWholePart) {
    Pipe p;
    // Both sides are compared as whole numbers, so 90.7 accepts 90. This pipe has no game object,
    // as the check needs just its two angle fields.
    p.CorrectRotations = {90.7f};
    const std::pair<float, bool> cases[] = {{90.0f, true}, {0.0f, false}, {180.0f, false}};
    for (auto [angle, right] : cases) {
        p.currentRotation = angle;
        EXPECT_EQ(p.IsCorrectlyRotated(), right) << angle;
    }
    p.CorrectRotations = {0, 90, 180, 270};
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
        p.currentRotation = a;
        EXPECT_TRUE(p.IsCorrectlyRotated());
    }
}

// Closing the window and ending the game are different things here. Close only hides the panel and
// keeps the level, while the panel's button also removes the level, raises OnClose and calls the
// callback given to Show.
TEST(PipeGame, OneLevelCopyAtATimeAndCloseMiniGameRemovesIt) {
    GameScene g;
    auto* game = PipeGameManager::instance();
    int closes = 0, closedCallbacks = 0;
    game->OnClose.Add([&] { ++closes; });
    game->StartGame({});
    g.f.h.Step(1);
    game->Close();  // closed without ending the game: the level stays
    g.f.h.Step(1);
    EXPECT_EQ(LevelCopies(*game), 1);
    game->StartGame({});
    g.f.h.Step(1);
    EXPECT_EQ(LevelCopies(*game), 1) << "a second start replaces the old level";
    game->Show([&] { ++closedCallbacks; });
    engine::Log::StartCapture();
    ASSERT_TRUE(engine::ui::ClickPath("Canvas/PipeGame/Panel/Close"));
    g.f.h.Step(1);
    EXPECT_TRUE(engine::Log::Contains("CLosed mini game"));
    engine::Log::StopCapture();
    EXPECT_EQ(LevelCopies(*game), 0);
    EXPECT_FALSE(game->currentLevel);
    // One, although the game was closed twice: the plain Close earlier does not raise this event.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closedCallbacks, 1);
    EXPECT_FALSE(game->Active);
    EXPECT_FALSE(IsShownPath("Canvas/PipeGame/Panel"));
}

// The drawn piece turns with the piece: an elbow (left-top as drawn) a quarter turn clockwise
// covers the top and right edges' middles, not the left's.
TEST(PipeGame, TheShapeIsDrawnTurned) {
    griya::test::Harness h;
    auto& piece = *engine::NewGameObject("Pipa");
    auto& pipe = piece.AddComponent<Pipe>();
    auto& shape = piece.AddComponent<PipeShape>();
    shape.kind = "Siku";
    auto covers = [&](engine::Vec2 p) {
        std::vector<engine::Vec2> t;
        shape.PopulateMesh({-50, -50, 100, 100}, t);
        // The mesh is a plain list of triangles, three points each.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // The sign tells on which side of the edge from a to b the point lies. Equal signs on
            // all three edges mean that it is inside, whichever way the triangle is wound; a zero,
            // on the edge itself, counts as covered.
            auto side = [&](engine::Vec2 a, engine::Vec2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
            float d0 = side(t[i], t[i + 1]), d1 = side(t[i + 1], t[i + 2]), d2 = side(t[i + 2], t[i]);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
        }
        return false;
    };
    // Each point lies 5 units inside the middle of one edge of the 100 by 100 rectangle, with y
    // pointing up.
    const engine::Vec2 left{-45, 0}, top{0, 45}, right{45, 0}, bottom{0, -45};
    EXPECT_TRUE(covers(left));
    EXPECT_TRUE(covers(top));
    EXPECT_FALSE(covers(right));
    pipe.Rotate();
    h.Step(30);
    EXPECT_FALSE(covers(left));
    // Still covered, but by the other arm: the left one has moved to the top and the top one to
    // the right.
    EXPECT_TRUE(covers(top));
    EXPECT_TRUE(covers(right));
    EXPECT_FALSE(covers(bottom));
}

// --- wire game ---------------------------------------------------------------------------

engine::Vec2 ScreenCentre(const engine::GameObject& obj) {
    return engine::ui::RectTransform::WorldRectOf(obj).center();
}

struct WireGame {
    GameScene g;
    // Members are set up in the order they are declared, so the scene above has to stay first; the
    // manager exists only once it is loaded.
    WireMatchManager* game = WireMatchManager::instance();
    int fixes = 0, wins = 0;

    WireGame() {
        game->OnWin.Add([this] { ++wins; });
        game->StartGame([this] { ++fixes; });
        g.f.h.Step(1);
    }
    DragAndDrop& Wire(size_t i) { return *game->wires[i]; }
    DropZone& SocketOf(const DragAndDrop& wire) {
        // The socket is looked up by asking each one for a match, never by index, because the
        // sockets are shuffled at each start.
        for (auto& s : game->wireSlotDrop)
            if (auto* z = s->GetComponent<DropZone>(); z->IsCorrectMatch(&wire)) return *z;
        // The function returns a reference and has no empty answer, so a wire without a socket
        // ends the test with an exception.
        throw std::logic_error("no socket");
    }
    // Drags a wire end from where it is to a screen point, in a few moves.
    void Drag(DragAndDrop& wire, engine::Vec2 to) {
        auto& events = engine::ui::EventSystem::Current();
        // Measured at the time of the drag, so the same helper works for a wire at home and for
        // one already on a socket.
        engine::Vec2 from = ScreenCentre(wire.gameObject());
        // A failed assert leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(events.BeginDrag(from));
        // The moves stop at a quarter, half, three quarters and all of the way, so the pointer is
        // already at the target when the drag ends.
        for (int i = 1; i <= 4; ++i) events.DragTo(from + (to - from) * (static_cast<float>(i) / 4.0f));
        events.EndDrag(to);
        g.f.h.Step(1);
    }
};

TEST(WireGame, EachWireOnItsSocketWinsOnce) {
    WireGame w;
    EXPECT_TRUE(IsShownPath("Canvas/WireGame/Panel"));
    ASSERT_EQ(w.game->wires.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        DragAndDrop& wire = w.Wire(i);
        DropZone& socket = w.SocketOf(wire);
        w.Drag(wire, ScreenCentre(socket.gameObject()));
        EXPECT_TRUE(wire.isConnected) << i;
        EXPECT_EQ(wire.transform().parent(), &socket.transform()) << i;
        // Three connected wires are not enough; the callback comes with the fourth.
        EXPECT_EQ(w.fixes, i == 3 ? 1 : 0) << i;
    }
    EXPECT_EQ(w.wins, 1);
    // A connected wire dragged away and dropped on empty space returns to its socket.
    DragAndDrop& first = w.Wire(0);
    DropZone& home = w.SocketOf(first);
    w.Drag(first, {5.0f, 5.0f});
    EXPECT_EQ(first.transform().parent(), &home.transform());
    EXPECT_TRUE(first.isConnected);
}

TEST(WireGame, WrongDropsReturnHomeAndSayWhy) {
    WireGame w;
    DragAndDrop& wire = w.Wire(0);
    engine::Transform* home = wire.transform().parent();
    // The socket that belongs to another wire, found by its match so that the shuffle cannot make
    // it the right one.
    DropZone& wrong = w.SocketOf(w.Wire(1));
    engine::Log::StartCapture();
    w.Drag(wire, {5.0f, 5.0f});  // off the panel: the dark background has no socket
    EXPECT_EQ(wire.transform().parent(), home);
    w.Drag(wire, ScreenCentre(wrong.gameObject()));
    EXPECT_EQ(wire.transform().parent(), home);
    EXPECT_FALSE(wire.isConnected);
    EXPECT_EQ(engine::Log::Count("Incorrect match!"), 2u) << "the background counts as something under the pointer";
    engine::Log::StopCapture();
    EXPECT_EQ(w.fixes, 0);
}

TEST(WireGame, ANewGameSendsEveryWireHomeAndReshufflesTheSockets) {
    WireGame w;
    DragAndDrop& wire = w.Wire(2);
    w.Drag(wire, ScreenCentre(w.SocketOf(wire).gameObject()));
    ASSERT_TRUE(wire.isConnected);
    // The list itself keeps its order; what the shuffle changes is each socket's place among its
    // siblings, so those places are what is compared.
    auto order = [&] {
        std::vector<int> idx;
        for (auto& s : w.game->wireSlotDrop) idx.push_back(s->transform().GetSiblingIndex());
        return idx;
    };
    // A shuffle may give the same order twice, so the test asks only for more than one different
    // order over seven starts. With four sockets there are 24 possible orders, which makes seven
    // equal ones very unlikely.
    std::set<std::vector<int>> orders{order()};
    for (int i = 0; i < 6; ++i) {
        w.game->CloseMiniGame();
        w.game->StartGame({});
        w.g.f.h.Step(1);
        orders.insert(order());
        for (auto& d : w.game->wires) {
            EXPECT_FALSE(d->isConnected);
            // A wire at home and a wire on a socket differ in their parent: only a socket carries
            // a DropZone.
            EXPECT_EQ(d->transform().parent()->gameObject().GetComponent<DropZone>(), nullptr) << "home, not a socket";
        }
    }
    EXPECT_GT(orders.size(), 1u) << "the sockets stand in new random orders";
}

TEST(WireGame, ShuffleRefusesWithoutSocketsOrWithMixedParents) {
    GameScene g;
    auto* game = WireMatchManager::instance();
    engine::Log::StartCapture();
    WireMatchManager::SwapChildIndicesRandomly({});
    EXPECT_TRUE(engine::Log::Contains("The obs array is empty or null!"));
    // A socket and a wire hang under different parents, so exchanging their sibling places would
    // make no sense.
    std::vector<engine::Ref<engine::GameObject>> mixed{game->wireSlotDrop[0], engine::Ref<engine::GameObject>(&game->wires[0]->gameObject())};
    const int before = game->wireSlotDrop[0]->transform().GetSiblingIndex();
    WireMatchManager::SwapChildIndicesRandomly(mixed);
    EXPECT_TRUE(engine::Log::Contains("All objects in the array must have the same parent!"));
    // The parents are compared before anything is moved, so a refused shuffle leaves the order as
    // it was.
    EXPECT_EQ(game->wireSlotDrop[0]->transform().GetSiblingIndex(), before);
    engine::Log::StopCapture();
}

}  // namespace
}  // namespace griya::test
