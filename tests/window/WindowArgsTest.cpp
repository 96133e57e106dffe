/*
 * Checks the command line parser and the key mapping of the window layer without opening a window.
 * The parser tests pass an argument list that is edited in place, an options struct that is filled
 * in, and a string for the error. The input test calls a static lookup, so it needs no runtime or
 * event queue.
 */
#include <gtest/gtest.h>

#include "engine/window/InputBackend.h"
#include "engine/window/WindowApp.h"

using namespace engine;

TEST(WindowArgs, TakesItsFlagsAndLeavesTheRestInOrder) {
    std::vector<std::string> args = {"--seed", "7", "--screenshot", "out.png", "--frames", "12", "--size",
                                     "800x600", "--no-vsync", "--mouse-as-touch", "--scene", "Core", "--mute"};
    WindowOptions o;
    std::string error;
    ASSERT_TRUE(ParseWindowArgs(args, o, &error)) << error;
    // Flags the parser recognises leave the vector together with their values. The four entries it
    // doesn't know stay, including "7" and "Core", so a later parser can still pair them with
    // their flags.
    EXPECT_EQ(args, (std::vector<std::string>{"--seed", "7", "--scene", "Core"}));
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.window.width, 800);
    EXPECT_EQ(o.window.height, 600);
    EXPECT_FALSE(o.window.vsync);
    EXPECT_TRUE(o.mouseAsTouch);
    EXPECT_FALSE(o.audio);

    // A screenshot without a frame count renders one frame.
    std::vector<std::string> shot = {"--screenshot", "a.png"};
    WindowOptions one;
    ASSERT_TRUE(ParseWindowArgs(shot, one, &error));
    EXPECT_EQ(one.frames, 1);
}

TEST(WindowArgs, BadValuesAreRefusedWithAMessage) {
    // The cases cover a missing value, a flag standing where a value belongs, text that is not a
    // number, and numbers out of range. Width is bounded at both ends: 0 and 80000 both fail. So
    // is the fixed delta, where 0 and 5 are refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot"},          {"--screenshot", "--frames"}, {"--frames"},          {"--frames", "ten"},
        {"--frames", "-1"},        {"--size", "800"},            {"--size", "0x600"},   {"--size", "80000x600"},
        {"--size", "axb"},         {"--fixed-delta", "0"},       {"--fixed-delta", "x"}, {"--fixed-delta", "5"},
    };
    // Taken by value because the parser needs a vector it can change and the table is const.
    for (auto args : bad) {
        WindowOptions o;
        std::string error;
        EXPECT_FALSE(ParseWindowArgs(args, o, &error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

// Scancode ranges map onto the key ranges without shifting by one (1..9 then 0 on the
// number row, F1..F12), and keys we do not name are ignored.
TEST(WindowInput, ScancodesMapToKeys) {
    // SDL numbers the row 1 to 9 and then 0, as 30 to 39. An offset from 1 therefore gives 9 for
    // the 0 key, which is right only if the key range also puts Alpha0 last. Testing both ends of
    // a range exposes a shift that a middle key could hide.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_O, Key::O},          {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Alpha1},    {SDL_SCANCODE_9, Key::Alpha9},     {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_F1, Key::F1},       {SDL_SCANCODE_F12, Key::F12},      {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_KP_ENTER, Key::Return}, {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_CAPSLOCK, Key::None}, {SDL_SCANCODE_UNKNOWN, Key::None},
    };
    for (auto [code, key] : cases) EXPECT_EQ(InputBackend::KeyFromScancode(code), key) << SDL_GetScancodeName(code);
}
